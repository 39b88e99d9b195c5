/*
 * Advances the game's clocks: BeginFrame adds one frame's step to the scaled, unscaled and
 * simulated totals, and BeginFixedStep and EndFixedStep bracket a span in which the getters answer
 * with fixed time instead.
 */
#include "engine/scene/Time.h"

#include <chrono>

float Time::timeScale = 1.0f;
float Time::deltaTime_ = 0;
float Time::unscaledDeltaTime_ = 0;
double Time::time_ = 0;
double Time::fixedTime_ = 0;
double Time::unscaledTime_ = 0;
double Time::simulatedRealtime_ = 0;
long long Time::frameCount_ = 0;
bool Time::inFixedStep_ = false;
bool Time::fixedFrameMode_ = false;

namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point& StartPoint() {
    static Clock::time_point t = Clock::now();
    return t;
}
} // namespace

double Time::RealtimeSinceStartupDouble() {
    if (fixedFrameMode_) return simulatedRealtime_;
    return std::chrono::duration<double>(Clock::now() - StartPoint()).count();
}

void Time::SetFixedFrameMode(bool on) { fixedFrameMode_ = on; }

void Time::Reset() {
    timeScale = 1.0f;
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = fixedTime_ = unscaledTime_ = simulatedRealtime_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
    // Real time restarts as well; the fixed-frame mode is left as it was set.
    StartPoint() = Clock::now();
}

void Time::BeginFrame(double unscaledDt) {
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(unscaledDt);
    unscaledTime_ += unscaledDt;
    simulatedRealtime_ += unscaledDt;
    double scaled = unscaledDt * timeScale;
    // The cap comes after scaling: 0.2 s at timeScale 2 gives 0.4, cut to about 0.333, while
    // unscaled time still gains 0.2.
    if (scaled > maximumDeltaTime) scaled = maximumDeltaTime;
    if (scaled < 0) scaled = 0;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
}

void Time::BeginFixedStep() {
    // Advanced first, so code in the first step reads time 0.02, not 0.
    fixedTime_ += fixedDeltaTime;
    inFixedStep_ = true;
}

void Time::EndFixedStep() { inFixedStep_ = false; }

#pragma once
// Clocks of the frame. Game time (`time`, `deltaTime`) is scaled by `timeScale` and stops
// at 0; unscaled time and `realtimeSinceStartup` do not. In fixed-frame mode (tests,
// tools, headless runs) every frame is exactly the given step and real time is simulated
// by the same steps, so a run is repeatable.
class Time {
public:
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float time() { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    static double timeAsDouble() { return inFixedStep_ ? fixedTime_ : time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float realtimeSinceStartup() { return static_cast<float>(RealtimeSinceStartupDouble()); }
    static double RealtimeSinceStartupDouble();
    static long long frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

    static float timeScale;
    static constexpr float fixedDeltaTime = 0.02f;
    // Longest game step one frame may take (a stall does not run a burst of fixed steps).
    static constexpr float maximumDeltaTime = 0.3333333f;

    // Fixed-frame mode: real time advances with the frames, not with the clock.
    static void SetFixedFrameMode(bool on);
    static bool fixedFrameMode() { return fixedFrameMode_; }
    // Back to zero (between tests).
    static void Reset();

private:
    friend class Scene;
    static void BeginFrame(double unscaledDt);
    static void BeginFixedStep();
    static void EndFixedStep();

    static float deltaTime_;
    static float unscaledDeltaTime_;
    static double time_;
    static double fixedTime_;
    static double unscaledTime_;
    static double simulatedRealtime_;
    static long long frameCount_;
    static bool inFixedStep_;
    static bool fixedFrameMode_;
};

#include "AutoPlayer.h"

#include "ScreenProbe.h"

#include "core/Stage.h"
#include "core/StageManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "engine/input/Input.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "world/Bomb.h"
#include "world/Enemy.h"
#include "world/MissileMovement.h"
#include "world/Player.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <cmath>

namespace {
constexpr int kMaxFlightFrames = 360;

// A plan for stages without a stored one: a fan of straight launches.
const Plan& FallbackPlan() {
    static const Plan p = [] {
        Plan plan;
        for (float a : {330.0f, 30.0f, 300.0f, 60.0f, 345.0f}) plan.push_back(LaunchPlan{a, {}});
        return plan;
    }();
    return p;
}

Stage* CurrentStage() { return StageManager::IsInstance() ? StageManager::instance()->CurrentStage() : nullptr; }

Vector2 FingerOffset(float angle, float radius) {
    // Well past the launch threshold (0.3 of the radius) and inside the ring.
    const float r = radius * 0.8f;
    const float a = angle * 3.14159265f / 180.0f;
    return Vector2(-std::sin(a) * r, std::cos(a) * r);
}

// Enemies and bombs ignore contacts for their first second, and a stage is played at rest.
bool StageReady(Stage* stage) {
    for (const Ref<Enemy>& e : stage->Enemies())
        if (e && !e->init) return false;
    for (Bomb* b : stage->gameObject()->GetComponentsInChildren<Bomb>())
        if (!b->init) return false;
    for (Rigidbody2D* body : stage->gameObject()->GetComponentsInChildren<Rigidbody2D>()) {
        if (!body->simulated()) continue;
        if (HingeJoint2D* hinge = body->GetComponent<HingeJoint2D>(); hinge && hinge->connectedBody()) continue;
        if (glm::length(body->velocity()) > 0.1f) return false;
    }
    return true;
}
} // namespace

AutoPlayer::AutoPlayer(Settings settings) : settings_(std::move(settings)), plans_(settings_.plansDir), rng_(settings_.seed) {}

bool AutoPlayer::Load(std::string& error) { return plans_.Load(error); }

std::string AutoPlayer::CurrentStageName() {
    if (!StageManager::IsInstance() || !TableManager::IsInstance()) return {};
    const StageManager* sm = StageManager::instance();
    const int mode = sm->CurrentModeNo();
    const int n = sm->CurrentStageNo();
    if (mode == 0) return fmt::format("Mode_Test/Stage_{}", sm->TestPlayStageNo());
    const int table = mode == 3 && UserDataManager::IsInstance() ? UserDataManager::instance()->ChallengeModeNo() : mode;
    const TableManager* t = TableManager::instance();
    return fmt::format("Mode_{}/Group_{}/Stage_{}", table, t->ModeStageGroupNo(table, n), t->ModeStageNo(table, n));
}

void AutoPlayer::Tap(Vector2 at, int settleFrames) {
    gesture_ = Gesture::Tap;
    gestureFrame = 0;
    tapAt_ = at;
    settle_ = settleFrames;
    ++stats_.taps;
}

void AutoPlayer::StepTap() {
    if (gestureFrame == 0) Input::InjectTouchDown(0, tapAt_);
    else if (gestureFrame == 1) Input::InjectTouchUp(0, tapAt_);
    else {
        gesture_ = Gesture::None;
        cooldown_ = settle_;
        return;
    }
    ++gestureFrame;
}

void AutoPlayer::StartLaunch() {
    const Plan& plan = plan_.empty() ? FallbackPlan() : plan_;
    launch_ = plan[nextLaunch_ % plan.size()];
    ++nextLaunch_;
    gesture_ = Gesture::Launch;
    gestureFrame = 0;
    flightFrame_ = 0;
    sawWeapon_ = false;
    held_ = launch_.angle;
    ++stats_.launches;
}

// Down on the ring, out past the threshold in the launch direction, the turns of the plan
// while the fist flies, and up once it is home (as the stage checker plays a plan).
void AutoPlayer::StepLaunch() {
    Stage* stage = CurrentStage();
    Player* player = stage ? stage->GetPlayer() : nullptr;
    const bool flying = player && player->MissileMove();
    switch (gestureFrame) {
    case 0: Input::InjectTouchDown(0, centre_); break;
    case 1:
        finger_ = centre_ + FingerOffset(launch_.angle, radius_);
        Input::InjectTouchMove(0, finger_);
        break;
    default: {
        if (flying) sawWeapon_ = true;
        ++flightFrame_;
        const bool over = (sawWeapon_ && !flying) || flightFrame_ > 2 * kMaxFlightFrames || !player || (!sawWeapon_ && flightFrame_ > 3);
        if (over) {
            Input::InjectTouchUp(0, finger_);
            gesture_ = Gesture::None;
            cooldown_ = 30;
            return;
        }
        const float want = launch_.HeldAngle(flightFrame_);
        if (want != held_) {
            held_ = want;
            finger_ = centre_ + FingerOffset(held_, radius_);
            Input::InjectTouchMove(0, finger_);
        }
    }
    }
    ++gestureFrame;
}

// On a stage that is being played: launch, or skip.
bool AutoPlayer::PlayStage() {
    StageManager* sm = StageManager::IsInstance() ? StageManager::instance() : nullptr;
    Stage* stage = CurrentStage();
    if (!sm || !stage || sm->isLoading || sm->StageResult()) return false;
    if (stage != stage_) {
        stage_ = stage;
        const PlanStore::Entry* e = plans_.Find(CurrentStageName());
        plan_ = e ? e->plan : Plan{};
        nextLaunch_ = 0;
        waitOnStage_ = 0;
        skipThis_ = std::uniform_real_distribution<double>(0, 1)(rng_) < settings_.skipChance;
        ++stats_.stages;
    }
    // The stage-start skin offer covers the joystick: decline it once its "no" shows (after
    // two seconds), take it when none comes (the first offer, which is free).
    if (ScreenProbe::Active("Canvas/Safe/Play/SkinOffer")) {
        auto buttons = ScreenProbe::Buttons();
        const ScreenButton* b = ScreenProbe::Pick(buttons, {"SkinOffer/Panel/No"});
        if (!b && idle_ > 150) b = ScreenProbe::Pick(buttons, {"SkinOffer/Panel/Get"});
        if (!b) return false;
        Tap(b->centre, 30);
        return true;
    }
    if (!sm->StagePlay() || !ScreenProbe::Joystick(centre_, radius_) || !StageReady(stage)) return false;
    if (skipThis_) {
        auto buttons = ScreenProbe::Buttons();
        if (const ScreenButton* skip = ScreenProbe::Pick(buttons, {"Play/Skip"})) {
            skipThis_ = false;
            ++stats_.skips;
            Tap(skip->centre, 30);
            return true;
        }
        skipThis_ = false;
    }
    StartLaunch();
    return true;
}

// The screens between stages: the results, the lobby, popups.
bool AutoPlayer::BetweenStages() {
    auto buttons = ScreenProbe::Buttons();
    if (buttons.empty()) return false;
    struct Choice {
        std::vector<std::string> names;
        int* counter;
    };
    const bool skip = std::uniform_real_distribution<double>(0, 1)(rng_) < settings_.skipChance;
    const Choice choices[] = {
        {{"ExitPanel/bg/cancel"}, nullptr},
        {{"ResultClear/Panel/Continue", "ResultClear/Panel/NextNew", "NextOld/Next"}, &stats_.nexts},
        {{skip ? "ResultFail/Panel/Skip" : "ResultFail/Panel/Retry", "ResultFail/Panel/Retry"}, &stats_.retries},
        // On to the next stage from the lobby, and from the home base (a visit after a clear
        // or at start-up) as a player does, rather than by a random tap much later.
        {{"Lobby/Modes/Mode1/Play", "Play", "BaseRoom/Bottom/NextLevel"}, nullptr},
    };
    for (const Choice& c : choices) {
        if (const ScreenButton* b = ScreenProbe::Pick(buttons, c.names)) {
            if (c.counter) ++*c.counter;
            if (b->path.find("/Skip") != std::string::npos) ++stats_.skips;
            Tap(b->centre, 20);
            return true;
        }
    }
    // Something else is up: a popup. Wait for it to finish opening, then close it.
    if (idle_ < 90) return false;
    if (const ScreenButton* b =
            ScreenProbe::Pick(buttons, {"Close", "close", "Ok", "OK", "Confirm", "Claim", "Continue", "Next", "NoThanks", "Cancel", "cancel"})) {
        Tap(b->centre, 20);
        return true;
    }
    if (idle_ < 600) return false;
    std::vector<const ScreenButton*> any;
    for (const ScreenButton& b : buttons)
        if (!ScreenProbe::IsQuit(b.path)) any.push_back(&b);
    if (any.empty()) return false;
    Tap(any[std::uniform_int_distribution<size_t>(0, any.size() - 1)(rng_)]->centre, 20);
    return true;
}

bool AutoPlayer::BeforeFrame() {
    ++stats_.frames;
    if (gesture_ == Gesture::Tap) {
        StepTap();
        return true;
    }
    if (gesture_ == Gesture::Launch) {
        StepLaunch();
        return true;
    }
    if (cooldown_ > 0) {
        --cooldown_;
        return true;
    }
    if (PlayStage() || BetweenStages()) idle_ = 0;
    else ++idle_;
    return true;
}

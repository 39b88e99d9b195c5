#include "Monkey.h"

#include "ScreenProbe.h"

#include "core/StageManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// A screen or a popup is what covers the whole of its canvas (a panel stretched over it, with
// its dimmed backdrop); the pools' and labels' containers are stretched too but are no screen.
bool IsScreen(GameObject* go) {
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    if (!rt || rt->anchorMin() != Vector2(0, 0) || rt->anchorMax() != Vector2(1, 1)) return false;
    static const char* const containers[] = {"Safe", "Items", "InGameTexts", "Popups", "Curtain", "Notices"};
    for (const char* c : containers)
        if (go->name == c) return false;
    return true;
}

// Screens lie on a canvas, in its safe area or popup layer, or on another screen, at most
// three levels down ("Canvas/Safe/Lobby/Inventory").
void CollectScreens(Transform* t, const std::string& path, int depth, std::map<std::string, long long>& out) {
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        GameObject* go = c->gameObject();
        if (!go->activeSelf()) continue;
        const std::string p = path + "/" + go->name;
        const bool container = go->name == "Safe" || go->name == "Popups";
        const bool screen = IsScreen(go);
        if (screen) ++out[p];
        if (depth < 2 && (screen || container)) CollectScreens(c, p, depth + 1, out);
    }
}
} // namespace

Monkey::Monkey(Settings settings) : settings_(settings), rng_(settings.seed) {
    if (settings_.helpChance <= 0 || settings_.plansDir.empty()) return;
    AutoPlayer::Settings a;
    a.plansDir = settings_.plansDir;
    a.seed = settings_.seed;
    a.skipChance = 0;
    helper_ = std::make_unique<AutoPlayer>(a);
    std::string error;
    if (!helper_->Load(error)) {
        std::fprintf(stderr, "monkey: no stage plans, no help on stages: %s\n", error.c_str());
        helper_.reset();
    }
}

// Between gestures: a stage just loaded may be handed to the AutoPlayer, which plays it
// until the stage has its result (or half a minute went by) and its finger is up.
bool Monkey::Help() {
    if (!helper_ || !steps_.empty()) return false;
    StageManager* sm = StageManager::IsInstance() ? StageManager::instance() : nullptr;
    const void* stage = sm ? static_cast<const void*>(sm->CurrentStage()) : nullptr;
    if (stage != stageSeen_) {
        stageSeen_ = stage;
        helping_ = stage && std::uniform_real_distribution<double>(0, 1)(rng_) < settings_.helpChance;
        helpUntil_ = frame_ + 1800;
        if (helping_) ++stats_.stagesHelped;
    }
    if (helping_ && !helper_->Busy() && (!sm || sm->StageResult() || frame_ > helpUntil_)) helping_ = false;
    if (!helping_) return false;
    helper_->BeforeFrame();
    ++stats_.helpedFrames;
    return true;
}

Vector2 Monkey::AnyPoint(bool allowOffScreen) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    std::uniform_real_distribution<float> unit(0, 1);
    if (allowOffScreen && unit(rng_) < 0.12f) {
        ++stats_.offScreen;
        // Beyond an edge, up to half a screen away.
        return Vector2(-0.5f * w + unit(rng_) * 2.0f * w, unit(rng_) < 0.5f ? -unit(rng_) * 0.5f * h : h + unit(rng_) * 0.5f * h);
    }
    return Vector2(unit(rng_) * w, unit(rng_) * h);
}

// A point a finger may go down or up on: never the quit button.
Vector2 Monkey::SafePoint(Vector2 p) {
    for (int i = 0; i < 20 && ScreenProbe::OverQuit(p); ++i) {
        ++stats_.quitAvoided;
        p = AnyPoint(false);
    }
    return p;
}

void Monkey::NextGesture() {
    std::uniform_real_distribution<float> unit(0, 1);
    std::uniform_int_distribution<int> pause(0, 12);
    long long at = frame_ + pause(rng_);
    Vector2 ring;
    float radius = 0;
    if (ScreenProbe::Joystick(ring, radius) && unit(rng_) < 0.3f) {
        // A launch: out of the ring in any direction, steered about while the fist flies,
        // let go or cancelled. Random drags seldom start on the ring, and without launches
        // the stages would never end in a clear (and its result screens never show).
        ++stats_.launches;
        const float turn = unit(rng_) * 6.2831853f;
        const Vector2 out = ring + Vector2(std::cos(turn), std::sin(turn)) * (radius * (0.6f + unit(rng_)));
        const int reach = 2 + pause(rng_) / 2, steer = pause(rng_) * 5;
        steps_.push_back({at, Act::Down, 0, ring});
        for (int i = 1; i <= reach; ++i)
            steps_.push_back({at + i, Act::Move, 0, ring + (out - ring) * (static_cast<float>(i) / static_cast<float>(reach))});
        Vector2 p = out;
        for (int i = 1; i <= steer; ++i) {
            p = p + Vector2(unit(rng_) - 0.5f, unit(rng_) - 0.5f) * radius * 0.4f;
            steps_.push_back({at + reach + i, Act::Move, 0, p});
        }
        const bool cancel = unit(rng_) < 0.05f;
        if (cancel) ++stats_.cancels;
        steps_.push_back({at + reach + steer + 1, cancel ? Act::Cancel : Act::Up, 0, p});
        return;
    }
    const float pick = unit(rng_);
    if (pick < 0.35f) {
        // A button a finger can press: how the monkey gets to every screen.
        auto buttons = ScreenProbe::Buttons();
        std::vector<const ScreenButton*> safe;
        for (const ScreenButton& b : buttons) {
            stats_.buttonsSeen.insert(b.path);
            if (!ScreenProbe::IsQuit(b.path)) safe.push_back(&b);
        }
        if (!safe.empty()) {
            const ScreenButton* b = safe[std::uniform_int_distribution<size_t>(0, safe.size() - 1)(rng_)];
            stats_.buttonsPressed.insert(b->path);
            ++stats_.buttonTaps;
            steps_.push_back({at, Act::Down, 0, b->centre});
            steps_.push_back({at + 1 + pause(rng_) / 4, Act::Up, 0, b->centre});
            return;
        }
    }
    if (pick < 0.60f) {
        ++stats_.taps;
        Vector2 p = AnyPoint(true);
        steps_.push_back({at, Act::Down, 0, p});
        steps_.push_back({at + 1 + pause(rng_) / 3, Act::Up, 0, p});
    } else if (pick < 0.82f) {
        // A drag, sometimes cancelled instead of lifted (a call coming in).
        ++stats_.drags;
        Vector2 p = AnyPoint(true), q = AnyPoint(true);
        const int moves = 1 + pause(rng_) * 3;
        steps_.push_back({at, Act::Down, 0, p});
        for (int i = 1; i <= moves; ++i)
            steps_.push_back({at + i, Act::Move, 0, p + (q - p) * (static_cast<float>(i) / static_cast<float>(moves))});
        const bool cancel = unit(rng_) < 0.1f;
        if (cancel) ++stats_.cancels;
        steps_.push_back({at + moves + 1, cancel ? Act::Cancel : Act::Up, 0, q});
    } else if (pick < 0.95f) {
        // Two or three fingers, down and up in their own order, moving a little.
        ++stats_.multiFinger;
        const int fingers = unit(rng_) < 0.7f ? 2 : 3;
        for (int f = 0; f < fingers; ++f) {
            Vector2 p = AnyPoint(true), q = AnyPoint(false);
            long long d = at + pause(rng_) / 4;
            long long u = d + 1 + pause(rng_);
            steps_.push_back({d, Act::Down, f, p});
            for (long long m = d + 1; m < u; m += 2) steps_.push_back({m, Act::Move, f, p + (q - p) * 0.5f});
            steps_.push_back({u, Act::Up, f, q});
        }
    } else {
        ++stats_.backKeys;
        steps_.push_back({at, Act::KeyDown, 0, {0, 0}});
        steps_.push_back({at + 1, Act::KeyUp, 0, {0, 0}});
    }
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.frame < b.frame; });
}

void Monkey::Emit(const Step& s) {
    switch (s.act) {
    case Act::Down:
        if (down_[static_cast<size_t>(s.finger)]) return;
        Input::InjectTouchDown(s.finger, SafePoint(s.at));
        down_[static_cast<size_t>(s.finger)] = true;
        break;
    case Act::Move:
        if (!down_[static_cast<size_t>(s.finger)]) return;
        Input::InjectTouchMove(s.finger, s.at);
        break;
    case Act::Up:
        if (!down_[static_cast<size_t>(s.finger)]) return;
        Input::InjectTouchUp(s.finger, SafePoint(s.at));
        down_[static_cast<size_t>(s.finger)] = false;
        break;
    case Act::Cancel:
        if (!down_[static_cast<size_t>(s.finger)]) return;
        Input::InjectTouchCancel(s.finger);
        down_[static_cast<size_t>(s.finger)] = false;
        break;
    case Act::KeyDown:
        if (ScreenProbe::BackKeyQuits()) {
            ++stats_.quitAvoided;
            return;
        }
        Input::InjectKey(KeyCode::Escape, true);
        break;
    case Act::KeyUp: Input::InjectKey(KeyCode::Escape, false); break;
    }
    ++stats_.events;
}

void Monkey::NoteScreens() {
    for (GameObject* root : Scene::Current().RootObjects())
        if (root->activeSelf() && root->name.rfind("Canvas", 0) == 0) CollectScreens(root->transform(), root->name, 0, stats_.screens);
}

bool Monkey::BeforeFrame() {
    ++frame_;
    ++stats_.frames;
    if (frame_ % 30 == 0) NoteScreens();
    if (Help()) return true;
    if (steps_.empty()) {
        if (stats_.events >= settings_.events) return false;
        NextGesture();
    }
    while (!steps_.empty() && steps_.front().frame <= frame_) {
        Emit(steps_.front());
        steps_.erase(steps_.begin());
    }
    return true;
}

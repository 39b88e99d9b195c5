/*
 * Answers questions about the live scene by walking transforms up to the root and asking the event
 * system what lies topmost at a point. Buttons narrows the scene's buttons down to those a tap
 * would reach and gives each its root path, which Pick and IsQuit then match by its tail. OverQuit
 * works from a screen point instead, so it also covers taps that were not aimed at a listed
 * button. No state is kept between calls, so a result describes the scene only at the moment of
 * asking.
 */
#include "ScreenProbe.h"

#include "core/LaunchJoystick.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace {
// The buttons that end the game: the exit panel's, and the damaged-data screen's.
constexpr const char* kQuitButtons[] = {"Canvas/ExitPanel/bg/sure", "CanvasNotice/DataError/Panel/Quit"};

// Matches whole path components: "Panel/Quit" fits "DataError/Panel/Quit" but not
// "DataError/BigPanel/Quit", because the character before the tail must be a slash unless the two
// strings are equal.
bool EndsWith(const std::string& s, const std::string& tail) {
    if (tail.size() > s.size()) return false;
    if (s.compare(s.size() - tail.size(), tail.size(), tail) != 0) return false;
    return s.size() == tail.size() || s[s.size() - tail.size() - 1] == '/';
}

// True when target is top itself or one of its ancestors. A raycast may land on a label or image
// inside a button, and that still counts as the button. A null top reaches nothing.
bool Reaches(GameObject* top, GameObject* target) {
    for (Transform* t = top ? top->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return true;
    return false;
}
} // namespace

std::string ScreenProbe::PathOf(const GameObject* go) {
    std::string path;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    return path;
}

bool ScreenProbe::CentreOf(GameObject* go, Vector2& screen) {
    auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
    Canvas* canvas = go ? go->GetComponentInParent<Canvas>() : nullptr;
    if (!rt || !canvas) return false;
    // The rect is in local space, so taking its middle gives the visual centre wherever the pivot
    // sits.
    const Rect r = rt->rect();
    screen = canvas->WorldToScreenPoint(rt->TransformPoint(Vector3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0)));
    return true;
}

std::vector<ScreenButton> ScreenProbe::Buttons() {
    std::vector<ScreenButton> out;
    Canvas::ForceUpdateCanvases();
    EventSystem* events = EventSystem::current();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (Button* b : GameObject::FindObjectsOfType<Button>()) {
        GameObject* go = b->gameObject();
        if (!go->activeInHierarchy() || !b->IsInteractable()) continue;
        ScreenButton sb;
        sb.button = b;
        if (!CentreOf(go, sb.centre)) continue;
        // The far edges are exclusive: at a width of 1080, x = 1079.5 passes and x = 1080 does
        // not.
        if (sb.centre.x < 0 || sb.centre.y < 0 || sb.centre.x >= w || sb.centre.y >= h) continue;
        // Drops buttons covered by something else at their centre. Without an event system this
        // test is skipped and covered buttons stay in.
        if (events && !Reaches(events->RaycastTop(sb.centre), go)) continue;
        sb.path = PathOf(go);
        out.push_back(std::move(sb));
    }
    return out;
}

// The order of names outranks the order of buttons: a match for the first name wins even if a
// later name fits an earlier button. The result points into the caller's vector and is valid only
// as long as that vector is unchanged.
const ScreenButton* ScreenProbe::Pick(const std::vector<ScreenButton>& buttons, const std::vector<std::string>& names) {
    for (const std::string& n : names)
        for (const ScreenButton& b : buttons)
            if (EndsWith(b.path, n) && !IsQuit(b.path)) return &b;
    return nullptr;
}

bool ScreenProbe::Active(const std::string& path) {
    GameObject* go = Scene::Current().FindByPath(path);
    return go && go->activeInHierarchy();
}

bool ScreenProbe::Joystick(Vector2& centre, float& radius) {
    UIManager* ui = UIManager::IsInstance() ? UIManager::instance() : nullptr;
    UIPlay* play = ui ? ui->UiPlay() : nullptr;
    LaunchJoystick* stick = play ? play->Joystick() : nullptr;
    return stick && stick->ScreenRing(centre, radius);
}

bool ScreenProbe::IsQuit(const std::string& path) {
    for (const char* q : kQuitButtons)
        if (EndsWith(path, q)) return true;
    return false;
}

bool ScreenProbe::OverQuit(Vector2 screen) {
    EventSystem* events = EventSystem::current();
    GameObject* top = events ? events->RaycastTop(screen) : nullptr;
    for (const char* q : kQuitButtons) {
        GameObject* quit = Scene::Current().FindByPath(q);
        if (quit && quit->activeInHierarchy() && Reaches(top, quit)) return true;
    }
    return false;
}

bool ScreenProbe::BackKeyQuits() { return Active("CanvasNotice/DataError"); }

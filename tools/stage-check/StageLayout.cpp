/*
 * Measures whether the things a player must see or hit are clear of the HUD, inside the camera's
 * view and, for characters, outside static walls. HudAreas turns canvas rectangles and the banner
 * slot into world units, MustSee collects collider boxes from the stage's tree, and Check compares
 * the two sets. Everything is brought into the main camera's world space first, so the results
 * hold only for the camera position at the time of the call. Nothing is cached between calls.
 */
#include "StageLayout.h"

#include "core/LaunchJoystick.h"
#include "core/Stage.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "services/UiAdPresenter.h"
#include "world/Enemy.h"
#include "world/Weapon.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDesignWidth = 1080.0f;
constexpr float kDesignHeight = 1920.0f;

Vector2 ScreenToWorld(Camera* cam, Vector2 screen) {
    const Vector3 w = cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 10.0f));
    return Vector2(w.x, w.y);
}

// The first point sets both corners, and the flag records that. Without it the box's starting
// value would be stretched along with the real points. A flag still false afterwards tells the
// caller that nothing was measured.
void Grow(Bounds2D& b, bool& any, Vector2 p) {
    if (!any) {
        b.min = b.max = p;
        any = true;
        return;
    }
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
}

// The box a rect transform covers on the screen, in world units of the main camera.
void AddRect(Camera* cam, RectTransform* rt, Bounds2D& box, bool& any) {
    // Without a canvas above it the rectangle has no screen position, so the box and its flag stay
    // untouched.
    Canvas* canvas = rt->gameObject()->GetComponentInParent<Canvas>();
    if (!canvas) return;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    for (const Vector3& c : corners) Grow(box, any, ScreenToWorld(cam, canvas->WorldToScreenPoint(c)));
}

// An element that is switched off or almost fully transparent takes up no room in the HUD measure.
bool Visible(Graphic* g) {
    if (!g->enabled()) return false;
    return g->color.a > 0.01f;
}

// A transform counts as its own descendant, and a null start gives false.
bool Descends(Transform* t, Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

// Joins the bounds of the enabled colliders on the object and its children into one box, triggers
// included. An object without an enabled collider is left out, as it has no box to compare.
void AddThing(std::vector<StageLayout::Thing>& out, GameObject* go) {
    StageLayout::Thing thing;
    thing.name = go->name;
    thing.character = go->CompareTag("Enemy") || go->CompareTag("Person") || go->CompareTag("Player");
    bool any = false;
    for (Collider2D* c : go->GetComponentsInChildren<Collider2D>()) {
        if (!c->enabled()) continue;
        const Bounds2D b = c->bounds();
        Grow(thing.box, any, b.min);
        Grow(thing.box, any, b.max);
    }
    if (any) out.push_back(thing);
}

// Stops at the first matching object on each branch, because AddThing already takes in the
// colliders below it. A weapon held by the player is therefore part of the player's box and not a
// thing of its own. An enemy that is already dead does not match by its tag, but its children are
// still searched.
void Walk(Transform* t, std::vector<StageLayout::Thing>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    Enemy* enemy = go->GetComponent<Enemy>();
    if ((go->CompareTag("Enemy") && (!enemy || !enemy->isDie)) || go->CompareTag("Person") || go->CompareTag("Bomb") ||
        go->CompareTag("Player") || go->GetComponent<Weapon>()) {
        AddThing(out, go);
        return;
    }
    for (Transform* child : t->children()) Walk(child, out);
}

} // namespace

Bounds2D StageLayout::View() {
    Bounds2D b;
    Camera* cam = Camera::main();
    if (!cam) return b;
    const Vector3 lo = cam->ViewportToWorldPoint(Vector3(0, 0, 10.0f));
    const Vector3 hi = cam->ViewportToWorldPoint(Vector3(1, 1, 10.0f));
    // Sorting each axis keeps min below max whichever way the camera maps the viewport corners.
    b.min = Vector2(std::min(lo.x, hi.x), std::min(lo.y, hi.y));
    b.max = Vector2(std::max(lo.x, hi.x), std::max(lo.y, hi.y));
    return b;
}

// Gives an empty list, without even the banner, when there is no main camera or in-stage screen.
// Otherwise each active direct child of the screen yields at most one area, and the banner band
// comes last.
std::vector<StageLayout::Area> StageLayout::HudAreas() {
    std::vector<Area> out;
    Camera* cam = Camera::main();
    UIPlay* play = UIManager::IsInstance() ? UIManager::instance()->UiPlay() : nullptr;
    if (!cam || !play) return out;
    // Brings the layout up to date before any corners are read; otherwise they could date from
    // before the latest change.
    Canvas::ForceUpdateCanvases();
    GameObject* root = play->gameObject();
    GameObject* joystick = play->m_joystick ? play->m_joystick->gameObject() : nullptr;
    GameObject* finger = play->m_fingerTutorial.get();
    GameObject* hintText = play->m_joystickText.get();
    Transform* speech = play->trInGameText.get();
    for (Transform* child : root->transform()->children()) {
        GameObject* go = child->gameObject();
        // The finger of the hint shows on a mode's first stage only.
        const bool hint = go == finger || go == hintText;
        if (!go->activeInHierarchy()) continue;
        if (speech && Descends(speech, child)) continue; // speech over the characters is meant to be there
        if (go == joystick) {
            LaunchJoystick* stick = play->m_joystick.get();
            RectTransform* bg = stick->background.get();
            if (!bg) continue;
            Area ring;
            ring.name = "the joystick ring";
            bool any = false;
            AddRect(cam, bg, ring.box, any);
            if (!any) continue;
            ring.circle = true;
            ring.centre = ring.box.center();
            // The smaller half extent makes the circle fit inside the rectangle if that is not
            // square.
            ring.radius = std::min(ring.box.extents().x, ring.box.extents().y);
            out.push_back(ring);
            continue;
        }
        Area area;
        area.name = hint ? "the joystick hint" : "the HUD's " + go->name;
        bool any = false;
        // One box spans all the visible graphics of the child, so gaps between them count as
        // covered too.
        for (Graphic* g : go->GetComponentsInChildren<Graphic>())
            if (Visible(g)) AddRect(cam, g->rectTransform(), area.box, any);
        if (any) out.push_back(area);
    }
    // The banner's band: the slot the banner is drawn in, in design pixels from the top left.
    const AdSlotRect slot = UiAdPresenter::kDefaultSlot;
    // Scales design pixels to the real frame, each axis on its own: a 540 x 960 frame gives 0.5
    // for both.
    const float sx = static_cast<float>(Screen::width()) / kDesignWidth;
    const float sy = static_cast<float>(Screen::height()) / kDesignHeight;
    Area banner;
    banner.name = "the banner band";
    bool any = false;
    // The slot's y runs down from the top while screen y runs up, hence the subtraction. With a
    // scale of 0.5, a slot at y 1700 and 100 high would have its top at (1920 - 1700) * 0.5 = 110
    // and its bottom at 60.
    const float top = (kDesignHeight - static_cast<float>(slot.y)) * sy;
    const float bottom = (kDesignHeight - static_cast<float>(slot.y + slot.height)) * sy;
    Grow(banner.box, any, ScreenToWorld(cam, Vector2(static_cast<float>(slot.x) * sx, bottom)));
    Grow(banner.box, any, ScreenToWorld(cam, Vector2(static_cast<float>(slot.x + slot.width) * sx, top)));
    out.push_back(banner);
    return out;
}

std::vector<StageLayout::Thing> StageLayout::MustSee(Stage* stage) {
    std::vector<Thing> out;
    if (stage) Walk(stage->transform(), out);
    return out;
}

bool StageLayout::Overlaps(const Bounds2D& box, const Area& area) {
    if (area.circle) {
        // Clamping the centre to the box gives the box's nearest point to it, or the centre itself
        // when it lies inside. For a centre at 0,0 and a box from 1,-1 to 2,1 that point is 1,0 at
        // distance 1: a radius of 1.1 overlaps (1 < 1.05), one of 1.04 does not (1 > 0.99).
        const Vector2 nearest = glm::clamp(area.centre, box.min, box.max);
        return glm::length(nearest - area.centre) < area.radius - kSlack;
    }
    // The boxes must reach into each other by more than kSlack on both axes. A box ending at x
    // 1.04 does not overlap an area starting at 1.00, since 1.04 is not above 1.05.
    return box.min.x < area.box.max.x - kSlack && box.max.x > area.box.min.x + kSlack && box.min.y < area.box.max.y - kSlack &&
           box.max.y > area.box.min.y + kSlack;
}

// One thing can add several lines, one for each wall, HUD area or view edge test it fails. A null
// stage gives no lines.
std::vector<std::string> StageLayout::Check(Stage* stage) {
    std::vector<std::string> problems;
    const std::vector<Area> hud = HudAreas();
    const Bounds2D view = View();
    // The stage's static boxes: walls, ledges, roofs (breakable ground, whose caves are cut at
    // load, is not a box).
    std::vector<Collider2D*> statics;
    if (stage)
        for (BoxCollider2D* c : stage->gameObject()->GetComponentsInChildren<BoxCollider2D>()) {
            Rigidbody2D* rb = c->attachedRigidbody();
            // A collider with no rigidbody never moves, so it counts as static. Triggers do not
            // block anything and are left out.
            if (c->enabled() && !c->isTrigger() && c->gameObject()->layer == Layers::Ground &&
                (!rb || rb->bodyType() == RigidbodyType2D::Static))
                statics.push_back(c);
        }
    for (const Thing& t : MustSee(stage)) {
        // Only characters are held against the walls; bombs and pickups may touch them without a
        // report.
        if (t.character)
            for (Collider2D* c : statics) {
                const Bounds2D b = c->bounds();
                if (t.box.min.x < b.max.x - kSlack && t.box.max.x > b.min.x + kSlack && t.box.min.y < b.max.y - kSlack &&
                    t.box.max.y > b.min.y + kSlack)
                    problems.push_back(fmt::format("{} inside {}", t.name, c->gameObject()->name));
            }
        for (const Area& a : hud)
            if (Overlaps(t.box, a)) problems.push_back(fmt::format("{} under {}", t.name, a.name));
        // Reaching past a single edge by more than kSlack is enough; the thing need not be wholly
        // outside. With the right edge at 5, a box ending at 5.1 is reported and one ending at
        // 5.04 is not.
        if (t.box.min.x < view.min.x - kSlack || t.box.max.x > view.max.x + kSlack || t.box.min.y < view.min.y - kSlack ||
            t.box.max.y > view.max.y + kSlack)
            problems.push_back(fmt::format("{} off screen", t.name));
    }
    return problems;
}

/*
 * Turns the frame's touches and mouse wheel into handler calls on scene objects. OnInput refreshes
 * the canvases, takes each touch through Press, Move and Release, and sends the wheel last.
 * Targets come from a raycast through the canvases, topmost first, followed by a climb to the
 * nearest handler. State per finger is kept in pointers_ but handled as a copy while callbacks
 * run, because a handler may call Reset. A changed generation_ reveals that, and the work in
 * progress stops without writing its copy back.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

#include <cmath>
#include <vector>

namespace {
// ---- raycast ----------------------------------------------------------------------------

bool ScreenToLocal(const Matrix4& m, Vector2 p, Vector2& out) {
    // Solves p = o + ax * u + ay * v for u and v by Cramer's rule. With o (10, 10), ax (2, 0), ay
    // (0, 4) and p (14, 18), det is 8 and the local point is (2, 2).
    const Vector2 o(m[3]), ax(m[0]), ay(m[1]);
    const float det = ax.x * ay.y - ax.y * ay.x;
    // An axis scaled to zero flattens the rectangle to a line or a point, which has no inverse, so
    // such a graphic cannot be hit.
    if (std::fabs(det) < 1e-12f) return false;
    const Vector2 d = p - o;
    out = {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
    return true;
}

bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

// Walks in drawing order; the last graphic that takes the point is the topmost.
void Walk(Transform* t, const Matrix4& worldToScreen, Vector2 p, bool blocks, Graphic*& top) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (rt) rt->EnsureLayout();
    // Groups and masks are all read before any graphic is tested, so component order on the object
    // does not matter. `blocks` is a by-value copy: switching it off reaches this object and its
    // subtree but not its siblings, and a nested group cannot switch it on again.
    for (auto& c : go->components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->blocksRaycasts) blocks = false;
        else if (auto* m = dynamic_cast<RectMask2D*>(c.get()); m && m->enabled() && rt &&
                                                                 !Inside(UiRenderer::ScreenBounds(*rt, worldToScreen), p))
            return; // nothing below shows here
    }
    if (blocks && rt) {
        const Matrix4 m = worldToScreen * rt->localToWorldMatrix();
        Vector2 local;
        for (auto& c : go->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->raycastTarget && ScreenToLocal(m, p, local) &&
                                                           g->HitTest(local))
                top = g;
    }
    for (Transform* child : t->children()) Walk(child, worldToScreen, p, blocks, top);
}

// ---- dispatch -----------------------------------------------------------------------------

template <typename I> bool HandlesOn(GameObject* go) {
    // The handler interfaces are not related to Behaviour, so the second dynamic_cast crosses from
    // one base of the component to another.
    for (auto& c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled() && dynamic_cast<I*>(b)) return true;
    return false;
}

// The nearest object at or above `go` with an enabled handler of I.
template <typename I> GameObject* HandlerOf(GameObject* go) {
    // Inactive objects and objects whose handlers are disabled do not end the climb; the search
    // goes on with their parents.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->activeInHierarchy() && HandlesOn<I>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls `fn` on every enabled handler of I on `go`; false when there is none.
template <typename I> bool Execute(GameObject* go, PointerEventData& e, void (I::*fn)(PointerEventData&)) {
    if (!go || !go->activeInHierarchy()) return false;
    // Targets are collected before the first call because a handler may add, remove or disable
    // components. Each Ref is resolved and its enabled state checked again just before its own
    // call.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled() && dynamic_cast<I*>(b))
            targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get())
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->isActiveAndEnabled()) (dynamic_cast<I*>(c)->*fn)(e);
    return !targets.empty();
}

// Calls the nearest handling object only and returns it, or null, so that Press can remember who
// took the pointer down.
template <typename I> GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& e, void (I::*fn)(PointerEventData&)) {
    GameObject* h = HandlerOf<I>(go);
    if (h) Execute<I>(h, e, fn);
    return h;
}
} // namespace

EventSystem* EventSystem::current() {
    static EventSystem* instance = new EventSystem();
    return instance;
}

void EventSystem::EnsureRegistered() { Scene::Current().AddSystem(current()); }

void EventSystem::Reset() {
    pointers_.clear();
    // Tells any Press, Move, Release or OnInput still on the call stack that its pointer was
    // forgotten.
    ++generation_;
}

Graphic* EventSystem::RaycastGraphic(Vector2 p) const {
    std::vector<Canvas*> roots = Canvas::RootCanvasesInDrawOrder();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Canvas* c = *it;
        if (!c->IsDrawn()) continue;
        // A canvas with an event camera takes points only inside that camera's pixel rectangle;
        // elsewhere the search moves on to the canvas behind.
        if (Camera* cam = c->eventCamera(); cam && !Inside(cam->pixelRect(), p)) continue;
        Graphic* top = nullptr;
        Walk(c->transform(), c->worldToScreenMatrix(), p, true, top);
        if (top) return top;
    }
    return nullptr;
}

GameObject* EventSystem::RaycastTop(Vector2 p) const {
    Graphic* g = RaycastGraphic(p);
    return g ? g->gameObject() : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) return RaycastTop(Vector2(Input::mousePosition())) != nullptr;
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return RaycastTop(t.position) != nullptr;
    return false;
}

// The result points into pointers_ and dies with its entry, so it should not be kept across
// frames. While a finger's press handlers run there is no entry for it yet.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& e = p.data;
    Graphic* hit = RaycastGraphic(e.position);
    GameObject* go = hit ? hit->gameObject() : nullptr;
    Canvas* canvas = hit ? hit->canvas() : nullptr;
    // The drag threshold is in canvas units and is converted to pixels here: 10 units on a canvas
    // with scale 1.5 become 15 pixels. A press that hits no canvas uses the screen height over
    // 1920 as its scale.
    const float scale = canvas ? canvas->scaleFactor() : static_cast<float>(Screen::height()) / 1920.0f;
    p.thresholdPx = pixelDragThreshold * scale;
    e.pointerCurrentRaycast = go;
    e.rawPointerPress = go;
    e.eligibleForClick = true;
    e.dragging = false;
    // Set before any handler runs, so a handler can clear it to let the drag begin with the first
    // movement.
    e.useDragThreshold = true;
    e.pointerDrag = HandlerOf<IDragHandler>(go);
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(go, e, &IPointerDownHandler::OnPointerDown);
    // Lets an object that handles clicks but not pointer down still become the press.
    if (!press) press = HandlerOf<IPointerClickHandler>(go);
    e.pointerPress = press;
    if (GameObject* d = e.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(d, e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Move(Pointer& p, Vector2 position) {
    PointerEventData& e = p.data;
    // The delta counts from the last position, while pressPosition stays put for the threshold
    // test. Position is stored even without a drag target, since Release raycasts from it.
    e.delta = position - e.position;
    e.position = position;
    GameObject* drag = e.pointerDrag.get();
    if (!drag || e.delta == Vector2(0)) return;
    const unsigned gen = generation_;
    if (!e.dragging) {
        const Vector2 d = e.position - e.pressPosition;
        // Squares are compared to avoid a root: a move of (6, 8) gives 100, which is not below 10
        // * 10, so a drag starts at exactly the threshold.
        if (e.useDragThreshold && glm::dot(d, d) < p.thresholdPx * p.thresholdPx) return;
        Execute<IBeginDragHandler>(drag, e, &IBeginDragHandler::OnBeginDrag);
        if (gen != generation_) return;
        // Set after OnBeginDrag, so that handler still sees `dragging` as false.
        e.dragging = true;
        // The drag takes the pointer away from a press elsewhere (a cell's button under a
        // scroll list): that press is over and cannot click.
        if (GameObject* press = e.pointerPress.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, e, &IPointerUpHandler::OnPointerUp);
            if (gen != generation_) return;
            e.eligibleForClick = false;
            // With the press cleared, Release sends that object no second pointer up.
            e.pointerPress = nullptr;
            e.rawPointerPress = nullptr;
        }
    }
    // Read again because OnBeginDrag may have changed the drag target or destroyed it.
    if (GameObject* d = e.pointerDrag.get()) Execute<IDragHandler>(d, e, &IDragHandler::OnDrag);
}

void EventSystem::Release(Pointer& p, bool canceled) {
    PointerEventData& e = p.data;
    const unsigned gen = generation_;
    GameObject* under = canceled ? nullptr : RaycastTop(e.position);
    e.pointerCurrentRaycast = under;
    if (GameObject* press = e.pointerPress.get()) {
        Execute<IPointerUpHandler>(press, e, &IPointerUpHandler::OnPointerUp);
        if (gen != generation_) return;
        // The press is compared again because its pointer up handler may have replaced it. Lifting
        // over a child of the pressed object still clicks, since HandlerOf climbs from the child
        // to the same object.
        if (!canceled && e.eligibleForClick && e.pointerPress.get() == press && HandlerOf<IPointerClickHandler>(under) == press)
            Execute<IPointerClickHandler>(press, e, &IPointerClickHandler::OnPointerClick);
        if (gen != generation_) return;
    }
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    // Goes out after pointer up and click, and only if a drag really began; a handler that was
    // merely told of a possible drag gets no end.
    if (GameObject* d = e.pointerDrag.get(); d && e.dragging) Execute<IEndDragHandler>(d, e, &IEndDragHandler::OnEndDrag);
    e.dragging = false;
    e.pointerDrag = nullptr;
}

void EventSystem::Scroll() {
    const Vector2 delta = Input::mouseScrollDelta();
    if (delta == Vector2(0)) return;
    // A temporary event with id -1 keeps the wheel from touching any finger's state.
    PointerEventData e;
    e.pointerId = -1;
    e.position = Vector2(Input::mousePosition());
    e.scrollDelta = delta;
    GameObject* under = RaycastTop(e.position);
    e.pointerCurrentRaycast = under;
    ExecuteHierarchy<IScrollHandler>(under, e, &IScrollHandler::OnScroll);
}

void EventSystem::OnInput() {
    Canvas::ForceUpdateCanvases();
    const unsigned gen = generation_;
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        if (gen != generation_) return;
        if (t.phase == TouchPhase::Began) {
            if (auto old = pointers_.find(t.fingerId); old != pointers_.end()) {
                // A release this system never saw (input reset): end that press quietly.
                Pointer stale = old->second;
                pointers_.erase(old);
                Release(stale, true);
                if (gen != generation_) return;
            }
            Pointer p;
            p.data.pointerId = t.fingerId;
            p.data.position = p.data.pressPosition = t.position;
            Press(p);
            if (gen != generation_) return;
            // Stored only once the callbacks are over and the generation still matches; otherwise
            // a pointer forgotten by Reset would come back.
            pointers_[t.fingerId] = p;
            continue;
        }
        auto it = pointers_.find(t.fingerId);
        if (it == pointers_.end()) continue; // went down before this system was listening
        // Handlers may touch the map (a new press in a callback); work on a copy.
        Pointer p = it->second;
        // Runs for ending touches too, so the last stretch of movement reaches the drag handler
        // before the release.
        Move(p, t.position);
        if (gen != generation_) return;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Erased before the callbacks, so GetPointer already reports this finger as up while
            // they run.
            pointers_.erase(t.fingerId);
            Release(p, t.phase == TouchPhase::Canceled);
            if (gen != generation_) return;
        } else {
            pointers_[t.fingerId] = p;
        }
    }
    // Fingers that vanished without an end (input reset) are forgotten.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool live = false;
        for (const Touch& t : touches) live = live || t.fingerId == it->first;
        // These fingers get neither pointer up nor end drag. erase returns the next entry, which
        // keeps the loop valid.
        it = live ? std::next(it) : pointers_.erase(it);
    }
    Scroll();
}

void EventSystem::OnRender() { Canvas::ForceUpdateCanvases(); }

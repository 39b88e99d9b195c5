/*
 * Collects weighted samples and writes them to transforms, colour and fill targets and active
 * flags. Add merges samples for the same object and property into one entry holding sum and
 * weight. Apply turns the entries into final values, mixing in what Current reads from the object,
 * groups them per object in a TargetWrite and hands those to Write. Apply leaves the entries in
 * place, so Clear has to run before the next frame's samples are added.
 */
#include "engine/anim/AnimationPose.h"

#include "engine/scene/Animatable.h"

#include <cmath>

namespace {
bool IsEuler(AnimProperty p) { return p == AnimProperty::EulerX || p == AnimProperty::EulerY || p == AnimProperty::EulerZ; }

// Null for a property that is not a colour channel. Both callers dereference the result, so they
// must have ruled out the other properties first.
float* ColorChannel(Color& c, AnimProperty p) {
    switch (p) {
    case AnimProperty::ColorR: return &c.r;
    case AnimProperty::ColorG: return &c.g;
    case AnimProperty::ColorB: return &c.b;
    case AnimProperty::ColorA: return &c.a;
    default: return nullptr;
    }
}

// Everything one object receives this frame, so that its transform is written once.
struct TargetWrite {
    GameObject* go = nullptr;
    // Taken while the object is known to be alive, so later liveness checks need not read through
    // go.
    int id = 0;
    float pos[3]{}, euler[3]{}, scale[3]{};
    bool posSet[3]{}, eulerSet[3]{}, scaleSet[3]{};
    Color color;
    bool colorSet[4]{};
    float fill = 0;
    bool fillSet = false;
    // -1 means no sample for the active flag; 0 and 1 are the wanted states.
    int active = -1;
};

// Each vector is read before it is changed, so axes without a sample keep their present value: a
// clip that drives only PositionY leaves x and z alone.
void Write(TargetWrite& w) {
    Transform* t = w.go->transform();
    if (w.posSet[0] || w.posSet[1] || w.posSet[2]) {
        Vector3 p = t->localPosition();
        for (int i = 0; i < 3; ++i)
            if (w.posSet[i]) p[i] = w.pos[i];
        t->SetLocalPosition(p);
    }
    if (w.eulerSet[0] || w.eulerSet[1] || w.eulerSet[2]) {
        Vector3 e = t->localEulerAngles();
        for (int i = 0; i < 3; ++i)
            if (w.eulerSet[i]) e[i] = w.euler[i];
        t->SetLocalEulerAngles(e);
    }
    if (w.scaleSet[0] || w.scaleSet[1] || w.scaleSet[2]) {
        Vector3 s = t->localScale();
        for (int i = 0; i < 3; ++i)
            if (w.scaleSet[i]) s[i] = w.scale[i];
        t->SetLocalScale(s);
    }
    bool anyColor = w.colorSet[0] || w.colorSet[1] || w.colorSet[2] || w.colorSet[3];
    if (anyColor || w.fillSet) {
        for (auto& c : w.go->components()) {
            if (anyColor)
                if (auto* ct = dynamic_cast<IColorTarget*>(c.get())) {
                    // Starts from this target's own colour, so channels without a sample may go on
                    // differing between targets.
                    Color col = ct->GetColor();
                    const float* src[4] = {&w.color.r, &w.color.g, &w.color.b, &w.color.a};
                    float* dst[4] = {&col.r, &col.g, &col.b, &col.a};
                    for (int i = 0; i < 4; ++i)
                        if (w.colorSet[i]) *dst[i] = *src[i];
                    ct->SetColor(col);
                }
            if (w.fillSet)
                if (auto* ft = dynamic_cast<IFillTarget*>(c.get())) ft->SetFillAmount(w.fill);
        }
    }
}
} // namespace

bool AnimationPose::Current(GameObject* go, AnimProperty p, float& out) {
    Transform* t = go->transform();
    switch (p) {
    case AnimProperty::PositionX: out = t->localPosition().x; return true;
    case AnimProperty::PositionY: out = t->localPosition().y; return true;
    case AnimProperty::PositionZ: out = t->localPosition().z; return true;
    case AnimProperty::EulerX: out = t->localEulerAngles().x; return true;
    case AnimProperty::EulerY: out = t->localEulerAngles().y; return true;
    case AnimProperty::EulerZ: out = t->localEulerAngles().z; return true;
    case AnimProperty::ScaleX: out = t->localScale().x; return true;
    case AnimProperty::ScaleY: out = t->localScale().y; return true;
    case AnimProperty::ScaleZ: out = t->localScale().z; return true;
    case AnimProperty::Active: out = go->activeSelf() ? 1.0f : 0.0f; return true;
    case AnimProperty::Fill:
        for (auto& c : go->components())
            if (auto* ft = dynamic_cast<IFillTarget*>(c.get())) {
                out = ft->GetFillAmount();
                return true;
            }
        return false;
    default:
        for (auto& c : go->components())
            if (auto* ct = dynamic_cast<IColorTarget*>(c.get())) {
                Color col = ct->GetColor();
                out = *ColorChannel(col, p);
                return true;
            }
        return false;
    }
}

void AnimationPose::Add(GameObject* target, AnimProperty property, float value, float weight) {
    // Rejecting zero weights here is what lets Apply divide by the weight.
    if (!target || weight <= 0) return;
    for (Entry& e : entries_)
        if (e.property == property && e.target.unchecked() == target) {
            e.sum += value * weight;
            e.weight += weight;
            return;
        }
    entries_.push_back({Ref<GameObject>(target), property, value * weight, weight});
}

void AnimationPose::Apply() {
    std::vector<TargetWrite> writes;
    for (const Entry& e : entries_) {
        GameObject* go = e.target.get();
        if (!go) continue;
        float value = e.sum;
        // Samples 10 and 20 with weights 0.75 and 0.5 give sum 17.5 and weight 1.25, so the value
        // is 14.
        if (e.weight > 1.0f) {
            value = e.sum / e.weight;
        } else if (e.weight < 1.0f) {
            float now = 0;
            // With nothing to read, the average stands in for the current value, and the blend
            // below then yields that average.
            if (!Current(go, e.property, now)) now = e.sum / e.weight;
            // Angles blend the short way round from where the object is turned now.
            if (IsEuler(e.property)) {
                float target = e.sum / e.weight;
                // With now 350, target 10 and weight 0.5, the remainder of 340 is -20, so now
                // becomes -10 and the blend gives -10 * 0.5 + 5 = 0 instead of 180.
                now = target + std::remainder(now - target, 360.0f);
            }
            value = now * (1.0f - e.weight) + e.sum;
        }
        // Looked up afresh for each entry, since push_back may move the elements.
        TargetWrite* w = nullptr;
        for (TargetWrite& x : writes)
            if (x.go == go) w = &x;
        if (!w) {
            writes.push_back({});
            w = &writes.back();
            w->go = go;
            w->id = go->GetInstanceID();
        }
        // The index arithmetic relies on the enum order: positions from 0, then Euler angles, then
        // scales, each as X, Y, Z, and the colour channels adjacent as R, G, B, A. ScaleY minus
        // ScaleX gives 1, for example.
        int p = static_cast<int>(e.property);
        if (p <= static_cast<int>(AnimProperty::PositionZ)) {
            w->pos[p] = value;
            w->posSet[p] = true;
        } else if (p <= static_cast<int>(AnimProperty::EulerZ)) {
            int i = p - static_cast<int>(AnimProperty::EulerX);
            w->euler[i] = value;
            w->eulerSet[i] = true;
        } else if (p <= static_cast<int>(AnimProperty::ScaleZ)) {
            int i = p - static_cast<int>(AnimProperty::ScaleX);
            w->scale[i] = value;
            w->scaleSet[i] = true;
        } else if (e.property == AnimProperty::Active) {
            // A flag cannot be half set: an inactive object fading towards an active sample of 1
            // switches on once the weight passes 0.5.
            w->active = value > 0.5f ? 1 : 0;
        } else if (e.property == AnimProperty::Fill) {
            w->fill = value;
            w->fillSet = true;
        } else {
            int i = p - static_cast<int>(AnimProperty::ColorR);
            *ColorChannel(w->color, e.property) = value;
            w->colorSet[i] = true;
        }
    }
    for (TargetWrite& w : writes)
        if (Object::IsAlive(w.id, w.go)) Write(w);
    // Activation runs callbacks (which may destroy things): last, each target re-checked.
    for (TargetWrite& w : writes)
        if (w.active >= 0 && Object::IsAlive(w.id, w.go) && w.go->activeSelf() != (w.active == 1)) w.go->SetActive(w.active == 1);
}

/*
 * Fills the type registry with the engine's own types, so that their properties can be read and
 * written by name. Transform and Behaviour are described here through getter and setter pairs, and
 * the modules then add their types in turn. Engine::Init runs this before it starts any module.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/AnimModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/destructible/DestructibleModule.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiModule.h"

namespace {
// The plain names stand for local values: "position" is relative to the parent, not to the world.
void ReflectTransform(TypeBuilder<Transform>& t) {
    t.Property<Vector3>("position", [](const Transform& x) { return x.localPosition(); },
                        [](Transform& x, const Vector3& v) { x.SetLocalPosition(v); });
    t.Property<Quaternion>("rotation", [](const Transform& x) { return x.localRotation(); },
                           [](Transform& x, const Quaternion& q) { x.SetLocalRotation(q); });
    t.Property<Vector3>("scale", [](const Transform& x) { return x.localScale(); },
                        [](Transform& x, const Vector3& v) { x.SetLocalScale(v); });
}

void ReflectBehaviour(TypeBuilder<Behaviour>& t) {
    t.Property<bool>("enabled", [](const Behaviour& b) { return b.enabled(); }, [](Behaviour& b, const bool& e) { b.SetEnabled(e); });
}
} // namespace

void RegisterEngineTypes() {
    // Makes repeated calls harmless: Engine::Init comes through here again when it is retried
    // after a failed display start, and the types are still registered only once.
    static bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterBuiltinLoaders();
    auto& r = TypeRegistry::Get();
    r.Add<Transform>("Transform", &ReflectTransform);
    r.Add<Behaviour>("Behaviour", &ReflectBehaviour);
    // Each engine module registers its own types, in this order (later modules may name
    // earlier ones as bases):
    RenderModule::RegisterTypes();
    PhysicsModule::RegisterTypes();
    DestructibleModule::RegisterTypes();
    AnimModule::RegisterTypes();
    AudioModule::RegisterTypes();
    InputModule::RegisterTypes();
    UiModule::RegisterTypes();
}

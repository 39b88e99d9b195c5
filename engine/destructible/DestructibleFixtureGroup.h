#pragma once
// Marks a breakable sprite whose colliders something else depends on (a hinge holding a
// breakable piece): Of() tells whether an object has one, and `onCut` is run each time a
// cut takes anything away from the DestructibleSprite on the same object (calls bound in
// the file, then listeners added in code).
#include "engine/resources/Event.h"
#include "engine/scene/Behaviour.h"

template <typename C> class TypeBuilder;

class DestructibleFixtureGroup : public Behaviour {
public:
    EventList onCut;

    // The group on `go`, or none: the presence test.
    static DestructibleFixtureGroup* Of(const GameObject* go);
    // Cuts so far.
    int cutCount() const { return cuts_; }

    // Called by the DestructibleSprite after a cut.
    void NotifyCut();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<DestructibleFixtureGroup>& t);

private:
    int cuts_ = 0;
};

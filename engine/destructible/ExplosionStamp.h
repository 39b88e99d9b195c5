#pragma once
// A hole cutter that acts once: Stamp() cuts its shape out of every breakable sprite at its
// position (blasts call it the moment they go off). With `stampOnEnable` it also stamps
// each time its object becomes active (a blast resource that is instantiated where it goes
// off). The shape is `shape` of `size` world units (the circle's diameter, or the box),
// stretched by the object's scale and turned with it.
#include "engine/destructible/DestructibleCut.h"
#include "engine/scene/Behaviour.h"

template <typename C> class TypeBuilder;

class ExplosionStamp : public Behaviour {
public:
    DestructibleShape shape = DestructibleShape::Circle;
    Vector2 size{1, 1};
    bool stampOnEnable = false;

    // Cuts now; the number of sprites cut.
    int Stamp();
    // The cut it would make now.
    DestructibleCut MakeCut() const;

    void OnEnable() override;
    static void Reflect(TypeBuilder<ExplosionStamp>& t);

private:
    void StampFromEvent() { Stamp(); }
};

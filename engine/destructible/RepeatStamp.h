#pragma once
// A hole cutter that digs while it is enabled: it cuts its shape where its object is when it
// is enabled, and then, every `interval` seconds of game time (every frame when 0), along
// the whole way its object went since the last cut, so the tunnel is unbroken however fast
// the object moves. Its cuts come after the frame's movement (LateUpdate; put it after the
// component that moves the object). Shape and size as for ExplosionStamp.
#include "engine/destructible/DestructibleCut.h"
#include "engine/scene/Behaviour.h"

template <typename C> class TypeBuilder;

class RepeatStamp : public Behaviour {
public:
    DestructibleShape shape = DestructibleShape::Circle;
    Vector2 size{1, 1};
    float interval = 0.0f; // seconds

    // Cuts from the last place cut to where the object is now.
    void StampNow();
    // Cuts made since it was last enabled (tests, debugging).
    int stampsMade() const { return stamps_; }

    void OnEnable() override;
    void LateUpdate() override;
    static void Reflect(TypeBuilder<RepeatStamp>& t);

private:
    DestructibleCut MakeCut(Vector2 from, Vector2 to) const;
    Vector2 last_{0, 0};
    float timer_ = 0;
    int stamps_ = 0;
};

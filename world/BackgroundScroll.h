#pragma once
// A scrolling background layer: moves by `speed` world units every frame (not per second)
// and wraps after one tile.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"

class BackgroundScroll : public Behaviour {
public:
    float speed = 0;
    float tileSize = 10;
    float pos = 0;
    BackgroundScroll* current = nullptr;

    void Awake() override { current = this; }
    void Update() override {
        pos += speed;
        if (pos < -tileSize) pos += tileSize;
        Vector3 p = transform()->position();
        p.x = pos;
        transform()->SetPosition(p);
    }
    static void Reflect(TypeBuilder<BackgroundScroll>& t) {
        t.Field("speed", &BackgroundScroll::speed);
        t.Field("tileSize", &BackgroundScroll::tileSize);
    }
};

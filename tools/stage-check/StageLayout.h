#pragma once
// The layout measure of a loaded stage, taken when play begins (after the opening zoom):
//   - nothing a player must see or hit (enemies, persons, bombs, pickups, the player) lies
//     under the HUD of the in-stage screen: every element drawn on it then (the top buttons,
//     the launch counter, the stage label, anything added later), the joystick's ring (as a
//     circle) and its hint (the finger and the line under it, drawn on the first stage), and
//     the banner's band at the bottom of the frame;
//   - all of those are inside the main camera's view;
//   - no character stands inside a static piece of the stage (a roof laid through a head).
// The frame is the layout's portrait frame (the headless frame is 1080 x 1920).
#include "engine/physics/Collider2D.h"
#include "engine/scene/Math.h"

#include <string>
#include <vector>

class GameObject;
class Stage;

class StageLayout {
public:
    // A part of the HUD in world units: a box, or a circle for the joystick's ring.
    struct Area {
        std::string name;
        Bounds2D box;
        bool circle = false;
        Vector2 centre{0, 0};
        float radius = 0;
    };
    // Something the player must see or hit, and the box of its colliders in world units.
    struct Thing {
        std::string name;
        Bounds2D box;
        bool character = false; // an enemy, a person or the player
    };

    // Overlaps smaller than this (world units) are not counted: a sprite's soft edge.
    static constexpr float kSlack = 0.05f;

    static std::vector<Area> HudAreas();
    static std::vector<Thing> MustSee(Stage* stage);
    // The main camera's view in world units.
    static Bounds2D View();
    // What is wrong, one line per fault ("Enemy_1 under the joystick ring", "Bomb_2 off
    // screen"); empty when the layout is sound.
    static std::vector<std::string> Check(Stage* stage);

    static bool Overlaps(const Bounds2D& box, const Area& area);
};

#pragma once
// Helpers shared by the stage world and several screens: the launch angle of the joystick,
// projections from the stage onto the UI canvas, and a random order of indices.
#include "engine/scene/Math.h"

#include <vector>

class Camera;
class Canvas;

class CommonFunc {
public:
    // Degrees in [0, 360) of the direction from `from` to `to`, counted counter-clockwise
    // from straight up: up 0, left 90, down 180, right 270 (the z angle of the shortest turn
    // from the up axis onto that direction). 0 when the two points coincide.
    static float CalculateAngle(Vector3 from, Vector3 to);

    // A stage point seen by `cam` (moved by offsetX, offsetY world units first) as a point of
    // the canvas's own rectangle (local coordinates, relative to its pivot): what a UI element
    // parented directly under the canvas takes as its local position. The screen point is
    // converted with the canvas's camera (none for an overlay canvas). Zero when the camera or
    // the canvas is missing.
    static Vector2 WorldToUISpace(Camera* cam, Canvas* parentCanvas, Vector3 worldPos, float offsetX, float offsetY);
    // A stage point `offset` world units above `worldPos`, seen by the main camera, as a point
    // on the canvas's plane in world space (its x and y): where a UI element flies to with a
    // world-space move. Zero when there is no main camera or canvas.
    static Vector2 WorldToUIWorldSpace(Canvas* parentCanvas, Vector3 worldPos, float offset);

    // 0 .. count - 1 in a uniformly random order drawn from Random; empty for count <= 0.
    static std::vector<int> ShuffleIndex(int count);
};

#pragma once
// Outlines of the solid part of a DestructibleMask inside one rectangle of it, for the
// collider of that rectangle (breakable sprites rebuild only the rectangles a cut changed).
//
// Marching squares on the samples: sample (i, j) sits at the point (i, j), an outline point
// on the segment between a solid and an empty sample is placed where their values cross
// the mask's iso value, and two solid samples that only touch at a corner are kept apart
// (as the mask's labelling has it). The rectangle's own border closes the outlines, so the
// outlines of neighbouring rectangles meet exactly along their shared border.
//
// Every outline is a simple counter-clockwise loop without holes: a rectangle whose solid
// part has a hole is split in two through the hole (and so on) until none is left. Each
// loop is then simplified (Douglas-Peucker within `tolerance` samples), keeping its points on
// the rectangle's border except those in the middle of a straight run along it, and
// dropping points closer than `minEdge` to their neighbour or almost on the line between
// their neighbours (they would make slivers Box2D cannot use); loops smaller than
// `minArea` square samples are left out.
#include "engine/destructible/DestructibleMask.h"
#include "engine/scene/Math.h"

#include <vector>

class MaskOutline {
public:
    struct Options {
        float tolerance = 0.5f; // samples
        float minArea = 0.25f;  // square samples
        float minEdge = 0.1f;   // samples: closer points are merged (Box2D welds them otherwise)
    };

    // Appends the loops of the rectangle [x0, x1] x [y0, y1] (sample coordinates, x0 < x1,
    // y0 < y1; it may reach one sample beyond the grid on each side, where all is empty).
    static void Trace(const DestructibleMask& mask, int x0, int y0, int x1, int y1, const Options& options,
                      std::vector<std::vector<Vector2>>& loops);

    // True when two edges of the closed loop that are not neighbours touch or cross.
    static bool SelfCrossing(const std::vector<Vector2>& loop);
    static float SignedArea(const std::vector<Vector2>& loop);
};

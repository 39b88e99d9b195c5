#pragma once
// The marching-squares tables of the liquid's surface (MetaballRenderer). A cell's case is
// 1 for its bottom-left corner inside the liquid (field >= 1), + 2 bottom-right, + 4
// top-right, + 8 top-left. Each case lists the points of its filled part in cell coordinates
// (x, y from -1 at the left and bottom to 1 at the right and top) and the triangles over
// them, three point numbers each, clockwise with x to the right and y up. Points on an edge
// are moved along it to where the field crosses 1; corners stay. The two saddles (5 and 10)
// are drawn as two separate corners.
struct MetaballPoint {
    enum Edge { Corner = -1, Top = 0, Right = 1, Bottom = 2, Left = 3 };
    float x = 0, y = 0;
    int edge = Corner;
};

struct MetaballCase {
    int pointCount = 0;
    MetaballPoint points[6];
    int triangleCount = 0;
    int triangles[9] = {};
};

class MetaballDefs {
public:
    // The most vertices one cell can add (three triangles, vertices not shared).
    static constexpr int MaxVerticesPerCell = 9;

    // Case 0..15.
    static const MetaballCase& Case(int index);
};

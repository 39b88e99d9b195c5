#pragma once
// Draws a stage's liquid as one smooth blob. The liquid is the children of `items`: small
// bodies with circle colliders tagged "Metaball_liquid" that flow under physics. Every ball
// (one per child, of `radius`) adds r^2 * sampleX / d^2 to the points of a regular grid around
// it; marching squares over the points it touched outline where the summed field reaches 1,
// so close balls merge. The result is one dynamic mesh, drawn by the MeshRenderer on this
// object in one draw call.
//
// The grid: Rx x Ry points (gridResolution, rounded down), point (ix, iy) at (bounds.x + ix *
// gridSize, bounds.y + iy * gridSize) with gridSize = bounds.width / Rx for both axes. A
// cell's corners are a point (its top-left), the point to its right, the one below and the
// one below-right; the cell is drawn centred on the point, half a cell up and left of where
// those samples lie, which `align` (moved once onto this object at the first build) makes up
// for. Keep this object at the origin in the stage (the mesh is in world units) and the
// balls outside it (the align would move them too).
//
// The particles are on the "Liquid" layer; setting up a surface makes that layer pass the
// fist ("Punch") and the blasts ("Effect") by.
//
// Redraw rule: the mesh is rebuilt only on frames where some ball moved more than 0.1 units
// since the frame before (and on the first frame); liquid that creeps keeps its last mesh.
//
// Cost: each ball touches (2a + 3)^2 points, a = floor(radius / gridSize); the buffers are
// made once, at set-up, large enough for the worst build (every point drawn, each with the 9
// vertices a cell can need), and the mesh is handed only what a build wrote.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

class Mesh;

class MetaballRenderer : public Behaviour {
public:
    static constexpr float RedrawDistance = 0.1f;

    struct Ball {
        Vector3 position{0, 0, 0};
        float radius = 0;
    };
    struct GridSample {
        float x = 0, y = 0; // world position
        float sample = 0;   // the summed field
        int iB = 0, iC = 0, iD = 0; // right, below, below-right neighbours (itself at the edges)
    };

    // Set in the stage file.
    Ref<GameObject> items;                  // parent of the liquid particles
    Rect bounds{-3, -2, 6, 3};              // x min, y min and, through the width, the cell size
    Vector2 gridResolution{80, 80};
    float radius = 0.2f;                    // of every ball
    float sampleX = 1;                      // strength of every ball's field
    Vector3 align{0.2f, -0.1f, 0};

    // Run time.
    int numberOfBalls = 0;
    bool firstRun = true;

    void Awake() override;
    void Update() override;

    // One frame's work: reads the balls and rebuilds the mesh when the redraw rule asks for it.
    // True when it rebuilt.
    bool Refresh();

    const std::vector<Ball>& balls() const { return balls_; }
    const std::vector<GridSample>& grid() const { return grid_; }
    int resolutionX() const { return rx_; }
    int resolutionY() const { return ry_; }
    float gridSize() const { return gridSize_; }
    // The field at grid point (ix, iy) after the last build.
    float SampleAt(int ix, int iy) const { return grid_[static_cast<size_t>(ix + iy * rx_)].sample; }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    // Entries of the vertex and index buffers (the same for both), and how many the last
    // build wrote.
    int bufferCapacity() const { return static_cast<int>(vertexBuffer_.size()); }
    int writtenVertices() const { return written_; }
    int buildCount() const { return builds_; }

    static void Reflect(TypeBuilder<MetaballRenderer>& t);

private:
    void SetUp();
    void AddField(const Ball& ball, int a);
    void March(int point);
    void Publish();

    std::vector<Ref<Transform>> children_;
    std::vector<Ball> balls_;
    std::vector<GridSample> grid_;
    // The cells' edges, column by column and row by row: a cell drawn round grid point (ix, iy)
    // spans edgeX_[ix] .. edgeX_[ix + 1] and edgeY_[iy] .. edgeY_[iy + 1], so that neighbours
    // share the very same coordinates (corners that only nearly meet leave hairlines).
    std::vector<float> edgeX_, edgeY_;
    int rx_ = 0, ry_ = 0;
    float gridSize_ = 0, gridSizeHalf_ = 0;

    std::vector<int> drawList_;          // points touched by this build, each once
    std::vector<unsigned> drawnIn_;      // per point: the build that put it on the list
    unsigned build_ = 0;
    std::vector<Vector3> vertexBuffer_;
    std::vector<int> indexBuffer_;
    int written_ = 0;     // entries written by the last build
    int zeroedFrom_ = 0;  // the buffers hold zeros from here on
    int builds_ = 0;
    bool setUp_ = false;
    std::shared_ptr<Mesh> mesh_;
};

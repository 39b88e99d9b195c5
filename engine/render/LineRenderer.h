#pragma once
// A polyline of world points drawn as a band facing the camera (the stretched arm).
//
// Width runs linearly from startWidth to endWidth along the line's length, times
// widthMultiplier (world units; at least one pixel wide on screen); colour from startColor
// to endColor, times the material's colour. The material's texture, when it has one, is
// stretched once along the length (u) and across the width (v).
//
// numCornerVertices > 0 rounds the joints, numCapVertices > 0 rounds the ends; with 0 the
// joints are bevelled and the ends square. With useWorldSpace false the points are in
// the object's local space. loop joins the last point to the first.
//
// Points are plain data rewritten freely each frame (SetPositions copies into storage that
// keeps its capacity); the band is built while drawing, in screen pixels.
//
// Fields: "positions" (list of [x, y, z]), "startWidth", "endWidth", "widthMultiplier",
// "startColor", "endColor", "material", "numCornerVertices", "numCapVertices",
// "useWorldSpace", "loop", plus the Renderer fields.
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

class Material;

class LineRenderer : public Renderer {
public:
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    std::shared_ptr<Material> material;
    int numCornerVertices = 0;
    int numCapVertices = 0;
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points are at the origin; points beyond `n` are dropped.
    void SetPositionCount(int n);
    // Ignored (and logged) outside 0..positionCount-1.
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const Vector3* points, int count);
    void SetPositions(const std::vector<Vector3>& points) { SetPositions(points.data(), static_cast<int>(points.size())); }
    const std::vector<Vector3>& positions() const { return positions_; }

    void Render(RenderContext& ctx) override;

    static void Reflect(TypeBuilder<LineRenderer>& t);

private:
    std::vector<Vector3> positions_;
};

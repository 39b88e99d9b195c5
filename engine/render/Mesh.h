#pragma once
// Triangles in a renderer's local space: positions, texture coordinates (0..1, v down the
// picture, as for sprites), optional vertex colours and an index list, three per triangle.
//
// Meshes rewritten every frame (the liquid) write straight into the public arrays; the
// renderer reads them when it draws, there is no upload step and nothing to mark. Keep
// the arrays' capacity by clearing instead of reassigning.
//
// A mesh file (assets/Mesh/<Name>.json, "@Mesh/Name" in a field):
//   { "vertices": [[x, y, z], ...], "uv": [[u, v], ...], "colors": [[r, g, b, a], ...],
//     "triangles": [0, 1, 2, ...] }
#include "engine/scene/Math.h"

#include <memory>
#include <string>
#include <vector>

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;       // empty, or one per vertex
    std::vector<Color> colors;     // empty (white), or one per vertex
    std::vector<int> triangles;

    // A rectangle of `size` whose `pivot` (0..1, origin bottom left) sits on the origin;
    // uv covers the whole texture.
    static std::shared_ptr<Mesh> Quad(Vector2 size = {1, 1}, Vector2 pivot = {0.5f, 0.5f});

    void Clear();
    void SetVertices(const std::vector<Vector3>& v) { vertices = v; }
    void SetUVs(const std::vector<Vector2>& v) { uv = v; }
    void SetColors(const std::vector<Color>& c) { colors = c; }
    void SetTriangles(const std::vector<int>& t) { triangles = t; }
    int vertexCount() const { return static_cast<int>(vertices.size()); }

    // True when it can be drawn: a whole number of triangles, every index in range, uv and
    // colours absent or one per vertex. `why` says what is wrong otherwise.
    bool IsValid(std::string* why = nullptr) const;

    // The loader for assets/Mesh/*.json, registered by the render module.
    static std::shared_ptr<Mesh> LoadResource(const std::string& file, const std::string& resourcePath);
};

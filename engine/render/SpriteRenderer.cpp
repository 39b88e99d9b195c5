/*
 * Turns a sprite into a textured mesh and hands it to the render context. Render lays out quads
 * around the pivot through SpriteGeometry, according to the draw mode, then expands each into four
 * vertices and two triangles and submits them all as one mesh with the object's matrix and tint.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/Texture.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

void SpriteRenderer::Render(RenderContext& ctx) {
    if (!sprite || !sprite->texture || color.a <= 0.0f) return;
    const Sprite& s = *sprite;
    const Vector2 full = s.size();
    // Reused between calls to save allocations, so it must be cleared each time.
    thread_local std::vector<SpriteQuad> quads;
    quads.clear();
    if (drawMode == SpriteDrawMode::Simple) {
        // Puts the pivot at the local origin: a 2 x 3 sprite with pivot (0.5, 0) spans (-1, 0) to
        // (1, 3).
        Vector2 min = -s.pivot * full;
        SpriteGeometry::Simple(s, min, min + full, quads);
    } else {
        Vector2 min = -s.pivot * size;
        if (drawMode == SpriteDrawMode::Tiled) SpriteGeometry::Tiled(s, min, min + size, full, quads);
        else SpriteGeometry::Sliced(s, min, min + size, 1.0f / s.pixelsPerUnit, quads);
    }
    if (quads.empty()) return;

    Matrix4 m = transform()->localToWorldMatrix();
    // glm::scale multiplies on the right, so the mirroring happens in local space, about the
    // pivot, before the object's own transform.
    if (flipX || flipY) m = glm::scale(m, Vector3(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f, 1.0f));

    thread_local std::vector<Vector3> pos;
    thread_local std::vector<Vector2> uv;
    thread_local std::vector<int> idx;
    pos.clear();
    uv.clear();
    idx.clear();
    for (const SpriteQuad& q : quads) {
        // Indices are relative to the quad's first vertex: the second quad starts at 4 and uses 4,
        // 5, 6, 4, 6, 7.
        int b = static_cast<int>(pos.size());
        // Top left, top right, bottom right, bottom left.
        pos.push_back({q.min.x, q.max.y, 0});
        pos.push_back({q.max.x, q.max.y, 0});
        pos.push_back({q.max.x, q.min.y, 0});
        pos.push_back({q.min.x, q.min.y, 0});
        uv.push_back({q.uv.x, q.uv.y});
        uv.push_back({q.uv.z, q.uv.y});
        uv.push_back({q.uv.z, q.uv.w});
        uv.push_back({q.uv.x, q.uv.w});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(b + k);
    }
    ctx.AddMesh(s.texture.get(), m, pos.data(), uv.data(), nullptr, static_cast<int>(pos.size()), idx.data(),
                static_cast<int>(idx.size()), color);
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
    t.Field("drawMode", &SpriteRenderer::drawMode);
    t.Field("size", &SpriteRenderer::size);
}

/*
 * Turns a sprite, or a plain colour, into quads or triangles for the UI draw context. Draw works
 * out the target rectangle, fits it to the sprite's aspect where asked, and then branches on the
 * image type: sliced and tiled geometry comes from SpriteGeometry, filled images go to DrawFilled,
 * and whatever yields no quads becomes one plain quad. UnitsPerPixel is the scale shared by
 * drawing, native sizing and the sizes reported to layout, so these three agree.
 */
#include "engine/ui/Image.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/Texture.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// A sprite made at this many pixels a unit shows one canvas unit per sprite pixel.
constexpr float kReferencePixelsPerUnit = 100.0f;

// fmod keeps the sign of its argument, so negative angles need the extra turn: -45 becomes 315.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// Where a ray from the centre of the square [-1, 1]^2 at `degrees` leaves it.
Vector2 SquareEdge(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    Vector2 d(std::cos(r), std::sin(r));
    // Dividing by the larger component pushes the point out to the square's side: 45 degrees gives
    // (1, 1). The larger component of a unit vector is at least about 0.7, so this can't divide by
    // zero.
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}
} // namespace

// A sprite at 200 pixels a unit with multiplier 1 gives 0.5. A missing sprite or a density of zero
// or less gives 1, and a multiplier of zero or less counts as 1.
float Image::UnitsPerPixel() const {
    if (!sprite || sprite->pixelsPerUnit <= 0) return 1.0f;
    const float mult = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
    return kReferencePixelsPerUnit / (sprite->pixelsPerUnit * mult);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    // The anchors are brought together first, so that the size delta is the full size and not an
    // addition to a stretched one.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(sprite->rect.width, sprite->rect.height) * UnitsPerPixel());
}

float Image::layoutMinSize(int axis) const {
    if (!sprite) return 0;
    if (type == ImageType::Sliced || type == ImageType::Tiled) {
        // x and z are the borders across the width, y and w those across the height. Borders of 12
        // and 12 at scale 1 ask for 24, the least that shows both unsquashed.
        const Vector4 b = sprite->border;
        return (axis == 0 ? b.x + b.z : b.y + b.w) * UnitsPerPixel();
    }
    return 0;
}

float Image::layoutPreferredSize(int axis) const {
    if (!sprite) return 0;
    // The middle can take any size, so these types prefer no more than their borders.
    if (type == ImageType::Sliced || type == ImageType::Tiled) return layoutMinSize(axis);
    return (axis == 0 ? sprite->rect.width : sprite->rect.height) * UnitsPerPixel();
}

void Image::Draw(UiDrawContext& dc) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Color c = DrawColor(dc.alpha());
    if (c.a <= 0) return;
    const Rect r = rt->rect();
    Vector2 min(r.x, r.y), max(r.x + r.width, r.y + r.height);
    const Texture* tex = sprite ? sprite->texture.get() : nullptr;

    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 &&
        (type == ImageType::Simple || type == ImageType::Filled) && r.width > 0 && r.height > 0) {
        const float spriteAspect = sprite->rect.width / sprite->rect.height;
        const float rectAspect = r.width / r.height;
        const Vector2 pivot = rt->pivot();
        // A wider sprite keeps the full width and loses height, otherwise the reverse. A square
        // sprite in a 200 x 100 rectangle becomes 100 wide, and the spare 100 is split by the
        // pivot: at 0.5, 50 on each side.
        if (spriteAspect > rectAspect) {
            const float h = r.width / spriteAspect;
            min.y = r.y + (r.height - h) * pivot.y;
            max.y = min.y + h;
        } else {
            const float w = r.height * spriteAspect;
            min.x = r.x + (r.width - w) * pivot.x;
            max.x = min.x + w;
        }
    }

    // Reused between calls on a thread to save allocations, so it must be cleared before each use.
    thread_local std::vector<SpriteQuad> quads;
    quads.clear();
    switch (type) {
    case ImageType::Filled: DrawFilled(dc, min, max, c); return;
    case ImageType::Sliced:
        if (sprite) SpriteGeometry::Sliced(*sprite, min, max, UnitsPerPixel(), quads);
        break;
    case ImageType::Tiled:
        if (sprite) {
            const Vector2 tile = Vector2(sprite->rect.width, sprite->rect.height) * UnitsPerPixel();
            SpriteGeometry::Tiled(*sprite, min, max, tile, quads);
        }
        break;
    case ImageType::Simple: break;
    }
    // Reached with no quads by Simple images, by images without a sprite, and whenever the
    // geometry helpers add nothing.
    if (quads.empty()) {
        dc.AddQuad(tex, min, max, c, sprite ? sprite->uv() : Vector4(0, 0, 1, 1));
        return;
    }
    for (const SpriteQuad& q : quads) dc.AddQuad(tex, q.min, q.max, c, q.uv);
}

void Image::DrawFilled(UiDrawContext& dc, Vector2 min, Vector2 max, Color c) {
    // Clamped again because fillAmount is a public field that can be written without
    // SetFillAmount.
    const float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    const Texture* tex = sprite ? sprite->texture.get() : nullptr;
    Vector4 uv = sprite ? sprite->uv() : Vector4(0, 0, 1, 1); // u0, v0 top left; u1, v1 bottom right

    if (fillMethod == FillMethod::Horizontal) {
        // Rectangle and texture range are cut by the same fraction, so the picture is cropped and
        // not squeezed. At 0.25 from the right, a 200 wide image keeps its last 50 units and u
        // from 0.75 to 1. Any origin other than 1 fills from the left.
        const float w = (max.x - min.x) * f, du = (uv.z - uv.x) * f;
        if (fillOrigin == 1) {
            min.x = max.x - w;
            uv.x = uv.z - du;
        } else {
            max.x = min.x + w;
            uv.z = uv.x + du;
        }
        dc.AddQuad(tex, min, max, c, uv);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        const float h = (max.y - min.y) * f, dv = (uv.w - uv.y) * f;
        if (fillOrigin == 1) {
            min.y = max.y - h; // from the top down: the top rows of the picture
            uv.w = uv.y + dv;
        } else {
            max.y = min.y + h; // from the bottom up: the bottom rows
            uv.y = uv.w - dv;
        }
        dc.AddQuad(tex, min, max, c, uv);
        return;
    }
    if (f >= 1) {
        dc.AddQuad(tex, min, max, c, uv);
        return;
    }
    // Radial: a fan about the centre in the unit square, through every corner the sweep passes.
    static constexpr float kStart[4] = {270, 0, 90, 180}; // bottom, right, top, left
    // The clamp keeps an out-of-range origin from reading past the table.
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const float sweep = f * 360.0f;
    const float dir = fillClockwise ? -1.0f : 1.0f;
    // Angles are measured from the start in the sweep's direction. From the top, clockwise, at
    // 0.25: start 90, sweep 90, and only the corner at 45 falls inside, giving 0, 45, 90 and thus
    // the top right quarter.
    std::vector<float> rel{0};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        const float k = Wrap360(dir * (corner - start));
        if (k > 0 && k < sweep) rel.push_back(k);
    }
    // A clockwise sweep meets the corners in another order than the loop lists them, and the fan
    // needs them in sweep order.
    std::sort(rel.begin(), rel.end());
    rel.push_back(sweep);

    std::vector<Vector2> pos, tc;
    auto add = [&](Vector2 s) {
        const Vector2 t = (s + Vector2(1)) * 0.5f; // 0..1 across the square, y up
        pos.push_back(min + (max - min) * t);
        // v runs downwards while t.y runs upwards, so t.y = 0 maps to the bottom edge, uv.w.
        tc.push_back({uv.x + (uv.z - uv.x) * t.x, uv.w + (uv.y - uv.w) * t.y});
    };
    add(Vector2(0));
    for (float k : rel) add(SquareEdge(start + dir * k));
    std::vector<int> idx;
    // Point 0 is the centre, and each triangle joins it to two neighbouring edge points: four
    // points make two triangles.
    for (int i = 1; i + 1 < static_cast<int>(pos.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    dc.AddTriangles(tex, pos.data(), tc.data(), static_cast<int>(pos.size()), idx.data(), static_cast<int>(idx.size()), c);
}

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite);
    t.Field("imageType", &Image::type); // "type" names the component in a file
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    // Goes through the setter so that values from files or tools are clamped to 0..1.
    t.Property<float>("fillAmount", [](const Image& i) { return i.fillAmount; }, [](Image& i, const float& f) { i.SetFillAmount(f); });
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

/*
 * Builds sprites from textures and loads them by resource path. LoadResource fetches the texture,
 * makes a sprite of the whole picture, names it after the path and lets an optional JSON sidecar
 * override its fields. A missing texture gives null, while a bad sidecar still leaves a usable
 * sprite. uv() later turns the pixel rect into the texture coordinates used for drawing.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"
#include "engine/resources/PValue.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    // Must come before the move on the next line, which empties `texture`.
    s->name = texture->name;
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // size() divides by this, so zero or a negative value is replaced by 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    // Measured before `texture` is moved into the call below.
    Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), r);
}

// Divides the rect by the texture's size: a rect at (50, 25) of 100 x 50 pixels in a 200 x 100
// picture gives (0.25, 0.25, 0.75, 0.75). The clamp keeps rects that reach past the edge within
// 0..1.
Vector4 Sprite::uv() const {
    if (!texture) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {std::clamp(rect.x / w, 0.0f, 1.0f), std::clamp(rect.y / h, 0.0f, 1.0f), std::clamp((rect.x + rect.width) / w, 0.0f, 1.0f),
            std::clamp((rect.y + rect.height) / h, 0.0f, 1.0f)};
}

namespace {
// Demands exactly `n` numbers. `out` may be partly written when it returns false, so callers use
// it only on success.
bool ReadNumbers(const PValue* v, float* out, int n) {
    if (!v || !v->IsArray() || static_cast<int>(v->items.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        if (!v->items[static_cast<size_t>(i)].IsNumber()) return false;
        out[i] = static_cast<float>(v->items[static_cast<size_t>(i)].number);
    }
    return true;
}

// Applies "<path>.sprite.json" when there is one; false (logged) when it is broken.
bool ApplySidecar(Sprite& s, const std::string& resourcePath) {
    std::string file = Resources::Root() + "/" + resourcePath + ".sprite.json";
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as having no
    // sidecar.
    if (!std::filesystem::is_regular_file(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    PValue root;
    std::string err;
    if (!PValue::ParseJson(ss.str(), root, err) || !root.IsObject()) {
        Log::Errorf("{}.sprite.json: not a JSON object: {}", resourcePath, err.empty() ? "wrong shape" : err);
        return false;
    }
    bool ok = true;
    auto fail = [&](const std::string& key, const char* want) {
        Log::Errorf("{}.sprite.json: \"{}\" must be {}", resourcePath, key, want);
        ok = false;
    };
    // Each field stands alone: a bad one is logged and keeps its earlier value, while the rest are
    // still applied.
    for (auto& [key, value] : root.members) {
        if (key == "rect") {
            float r[4];
            if (!ReadNumbers(&value, r, 4) || r[2] <= 0 || r[3] <= 0) fail(key, "[x, y, w, h] with a positive size");
            else s.rect = Rect{r[0], r[1], r[2], r[3]};
        } else if (key == "pivot") {
            float p[2];
            if (!ReadNumbers(&value, p, 2)) fail(key, "[x, y]");
            else s.pivot = {p[0], p[1]};
        } else if (key == "pixelsPerUnit") {
            if (!value.IsNumber() || value.number <= 0) fail(key, "a positive number");
            else s.pixelsPerUnit = static_cast<float>(value.number);
        } else if (key == "border") {
            float b[4];
            if (!ReadNumbers(&value, b, 4)) fail(key, "[left, bottom, right, top]");
            else s.border = {b[0], b[1], b[2], b[3]};
        } else if (key == "filterMode") {
            // The filter belongs to the texture, so it changes for every sprite sharing that
            // texture.
            if (value.IsString() && value.text == "Point") s.texture->SetFilterMode(FilterMode::Point);
            else if (value.IsString() && (value.text == "Bilinear" || value.text == "Trilinear")) s.texture->SetFilterMode(FilterMode::Bilinear);
            else fail(key, "\"Point\" or \"Bilinear\"");
        } else if (key.rfind("//", 0) != 0) {
            // Keys starting with "//" do not get here, which lets a sidecar carry comments.
            Log::Errorf("{}.sprite.json: unknown field '{}'", resourcePath, key);
            ok = false;
        }
    }
    // Checked after the loop, once the final rect is known. In a 100 x 50 picture, a rect [60, 0,
    // 50, 50] ends at x = 110 and is replaced by the whole picture.
    const float w = static_cast<float>(s.texture->width()), h = static_cast<float>(s.texture->height());
    if (s.rect.x < 0 || s.rect.y < 0 || s.rect.x + s.rect.width > w || s.rect.y + s.rect.height > h) {
        Log::Errorf("{}.sprite.json: rect [{}, {}, {}, {}] reaches outside the {} x {} picture", resourcePath, s.rect.x, s.rect.y,
                    s.rect.width, s.rect.height, w, h);
        s.rect = Rect{0, 0, w, h};
        ok = false;
    }
    return ok;
}
} // namespace

std::shared_ptr<Sprite> Sprite::LoadResource(const std::string& resourcePath) {
    auto tex = Resources::Load<Texture>(resourcePath);
    if (!tex) return nullptr;
    auto s = Create(tex);
    // Replaces the name taken from the texture with the last part of the path:
    // "@Image/Punch/Punch_02" becomes "Punch_02".
    size_t slash = resourcePath.rfind('/');
    s->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    ApplySidecar(*s, resourcePath); // a broken sidecar is logged; the whole picture is still usable
    return s;
}

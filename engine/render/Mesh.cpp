/*
 * Builds, checks and loads triangle meshes. LoadResource parses a JSON object, fills the arrays
 * through ReadVectors and finishes with IsValid, so a mesh it returns has matching array sizes and
 * indices within range. Quad builds its rectangle directly in code.
 */
#include "engine/render/Mesh.h"

#include "engine/resources/PValue.h"
#include "engine/scene/Log.h"

#include <fmt/format.h>

#include <fstream>
#include <type_traits>
#include <sstream>

// `pivot` is a fraction of the size that lands on the origin: size (2, 1) with pivot (0.5, 0.5)
// spans x from -1 to 1 and y from -0.5 to 0.5.
std::shared_ptr<Mesh> Mesh::Quad(Vector2 size, Vector2 pivot) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    m->vertices = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    // Texture v runs against y: the lower corners get 1 and the upper ones 0, because v = 0 is the
    // top of the picture.
    m->uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

// The name is kept.
void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
}

// Stops at the first problem and describes it in `why`, which may be null. Uv and colours are
// optional, but when present there must be one per vertex. An empty mesh is valid.
bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](std::string m) {
        if (why) *why = std::move(m);
        return false;
    };
    if (triangles.size() % 3 != 0) return fail(fmt::format("{} indices is not a whole number of triangles", triangles.size()));
    if (!uv.empty() && uv.size() != vertices.size()) return fail(fmt::format("{} uv for {} vertices", uv.size(), vertices.size()));
    if (!colors.empty() && colors.size() != vertices.size())
        return fail(fmt::format("{} colours for {} vertices", colors.size(), vertices.size()));
    const int n = static_cast<int>(vertices.size());
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || triangles[i] >= n) return fail(fmt::format("index {} at {} is outside the {} vertices", triangles[i], i, n));
    return true;
}

namespace {
// Reads a list of number lists. Two-component vectors need exactly 2 numbers; for N = 3 or 4 the
// last may be left out, so [1, 2] is a valid vertex, and it then keeps the value V{} gives it. On
// false, `out` holds the items before the bad one, so the caller must discard it.
template <int N, typename V>
bool ReadVectors(const PValue* v, std::vector<V>& out) {
    out.clear();
    if (!v) return true;
    if (!v->IsArray()) return false;
    out.reserve(v->items.size());
    for (auto& item : v->items) {
        if (!item.IsArray() || item.items.size() < static_cast<size_t>(N == 2 ? 2 : N - 1) || item.items.size() > static_cast<size_t>(N))
            return false;
        V x{};
        float* f = nullptr;
        // The components are written through one float pointer, which relies on Color storing r,
        // g, b and a next to each other in that order.
        if constexpr (std::is_same_v<V, Color>) f = &x.r;
        else f = &x[0];
        for (size_t k = 0; k < item.items.size(); ++k) {
            if (!item.items[k].IsNumber()) return false;
            f[k] = static_cast<float>(item.items[k].number);
        }
        out.push_back(x);
    }
    return true;
}
} // namespace

std::shared_ptr<Mesh> Mesh::LoadResource(const std::string& file, const std::string& resourcePath) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    PValue root;
    std::string err;
    if (!in || !PValue::ParseJson(ss.str(), root, err) || !root.IsObject()) {
        Log::Errorf("{}.json: not a mesh object: {}", resourcePath, err.empty() ? "wrong shape" : err);
        return nullptr;
    }
    auto m = std::make_shared<Mesh>();
    size_t slash = resourcePath.rfind('/');
    // The name comes from the path; a "name" key in the file is accepted but not read.
    m->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    for (auto& [key, value] : root.members) {
        bool ok = true;
        if (key == "vertices") ok = ReadVectors<3>(&value, m->vertices);
        else if (key == "uv") ok = ReadVectors<2>(&value, m->uv);
        else if (key == "colors") ok = ReadVectors<4>(&value, m->colors);
        else if (key == "triangles") {
            ok = value.IsArray();
            if (ok)
                for (auto& i : value.items) {
                    // A fractional index is refused instead of being cut to a whole number.
                    if (!i.IsInt()) {
                        ok = false;
                        break;
                    }
                    m->triangles.push_back(static_cast<int>(i.number));
                }
        } else if (key != "name" && key.rfind("//", 0) != 0) {
            // Unlike a material, a mesh stops loading at its first error.
            Log::Errorf("{}.json: unknown field '{}' of a mesh", resourcePath, key);
            return nullptr;
        }
        if (!ok) {
            Log::Errorf("{}.json: \"{}\" has the wrong shape", resourcePath, key);
            return nullptr;
        }
    }
    std::string why;
    // Checked only after the loop, since keys may come in any order and "triangles" can precede
    // the "vertices" it refers to.
    if (!m->IsValid(&why)) {
        Log::Errorf("{}.json: {}", resourcePath, why);
        return nullptr;
    }
    return m;
}

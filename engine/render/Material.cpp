/*
 * Reads materials from JSON, both as asset files and as values of component fields, and makes
 * private copies of them. LoadResource and the field reader share Material::Read for objects,
 * while a "@" string goes through Resources::Load.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Log.h"

#include <fstream>
#include <sstream>

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    static const std::string suffix = " (Instance)";
    // The suffix is added once: "Face" becomes "Face (Instance)", and a clone of that keeps the
    // name.
    bool already = name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (!already) m->name = name + suffix;
    return m;
}

// Carries on after a bad field so that one load reports all of them; on false, `out` may be partly
// filled.
bool Material::Read(const PValue& v, Material& out, LoadContext& ctx) {
    if (!v.IsObject()) return ctx.Error("expected a material object, got " + v.Describe());
    bool ok = true;
    // Saved and put back at the end, because each field extends the path, for example "material"
    // to "material.color".
    std::string where = ctx.where;
    for (auto& [key, value] : v.members) {
        ctx.where = where.empty() ? key : where + "." + key;
        if (key == "name") {
            ok = FieldTraits<std::string>::Read(value, out.name, ctx) && ok;
        } else if (key == "texture" || key == "mainTexture") {
            ok = FieldTraits<std::shared_ptr<Texture>>::Read(value, out.mainTexture, ctx) && ok;
        } else if (key == "color") {
            ok = FieldTraits<Color>::Read(value, out.color, ctx) && ok;
        } else if (key.rfind("//", 0) != 0) {
            // Keys starting with "//" are skipped and serve as notes in the JSON.
            ok = ctx.Error("unknown field '" + key + "' of a material (name, texture, color)");
        }
    }
    ctx.where = where;
    return ok;
}

std::shared_ptr<Material> Material::LoadResource(const std::string& file, const std::string& resourcePath) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    PValue root;
    std::string err;
    // `err` stays empty when the stream failed, since the parser is then not run.
    if (!in || !PValue::ParseJson(ss.str(), root, err)) {
        Log::Errorf("{}.json: not valid JSON: {}", resourcePath, err.empty() ? "cannot be read" : err);
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    size_t slash = resourcePath.rfind('/');
    // "Material/Head_Base" gives "Head_Base". Set before Read, so a "name" in the file replaces
    // it.
    m->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    LoadContext ctx;
    ctx.file = resourcePath + ".json";
    if (!Read(root, *m, ctx)) return nullptr; // errors were logged with the file name
    return m;
}

bool FieldTraits<std::shared_ptr<Material>, void>::Read(const PValue& v, std::shared_ptr<Material>& out, LoadContext& ctx) {
    // Cleared first, so a failed read leaves null and not the previous material.
    out.reset();
    if (v.IsNull()) return true;
    if (v.IsString()) {
        // The length test also rejects a lone "@".
        if (v.text.size() < 2 || v.text[0] != '@') return ctx.Error("expected a material \"@Material/Name\", an object or null, got " + v.Describe());
        out = Resources::Load<Material>(v.text.substr(1));
        if (!out) return ctx.Error("material not found: " + v.text);
        return true;
    }
    auto m = std::make_shared<Material>();
    if (!Material::Read(v, *m, ctx)) return false;
    out = std::move(m);
    return true;
}

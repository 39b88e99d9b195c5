#pragma once
// How a mesh or a line is painted: a main texture tinted by a colour.
//
// Materials are shared assets: "@Material/Head_Base" names assets/Material/Head_Base.json
//   { "name": "Head_Base", "texture": "@Image/Char/Head", "color": [1, 1, 1, 1] }
// and the same loaded object is handed to every user. Renderers take private copies when
// they wake (MeshRenderer::materials()), so changing the texture of a character's face
// touches only that character.
//
// A material field of a component reads "@Material/Name", null, or an inline material
//   { "name": "Face", "texture": "@Image/Char/Face_Smile", "color": "#ffffff" }
// ("mainTexture" is accepted for "texture").
//
// The field kind is declared here: include this header (not only a forward declaration of
// Material) wherever a component has a material field.
#include "engine/scene/Math.h"

#include <memory>
#include <string>

class Texture;
class PValue;
struct LoadContext;
struct CloneContext;

class Material {
public:
    std::string name;
    std::shared_ptr<Texture> mainTexture; // null: the colour alone
    Color color = Color::White();

    // A copy (name + " (Instance)") sharing the texture.
    std::shared_ptr<Material> Clone() const;

    // Reads a material object (see above) into `out`; errors go to `ctx` naming the field.
    static bool Read(const PValue& v, Material& out, LoadContext& ctx);
    // The loader for assets/Material/*.json, registered by the render module.
    static std::shared_ptr<Material> LoadResource(const std::string& file, const std::string& resourcePath);
};

template <typename T, typename Enable> struct FieldTraits;

template <> struct FieldTraits<std::shared_ptr<Material>, void> {
    static const char* Kind() { return "material"; }
    static bool Read(const PValue& v, std::shared_ptr<Material>& out, LoadContext& ctx);
    static void Copy(const std::shared_ptr<Material>& s, std::shared_ptr<Material>& d, CloneContext&) { d = s; }
};

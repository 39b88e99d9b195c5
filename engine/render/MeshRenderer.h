#pragma once
// Draws a mesh once per material, in list order, each pass with the material's texture and
// colour: a character's head is a base material with a face material on top, and changing
// the face means setting the face material's mainTexture.
//
// Materials are per renderer: on Awake (or the first call to materials()) every shared
// material is cloned, so changing materials()[i] changes this renderer only. The shared
// ones stay as loaded (sharedMaterials()).
//
// The mesh is, in order of preference: `mesh`, the MeshFilter's mesh on the same object,
// or a quad of `size` with its `pivot` (0..1, bottom left) at the origin.
//
// Fields: "mesh" ("@Mesh/Name"), "materials" (list of "@Material/Name" or inline material
// objects), "material" (one material, sets the list to it), "size", "pivot", plus the
// Renderer fields. SkinnedMeshRenderer also reads "sharedMesh" for "mesh".
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

class Material;
class Mesh;

class MeshRendererBase : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;
    Vector2 size{1, 1};
    Vector2 pivot{0.5f, 0.5f};

    // This renderer's own materials (cloned from the shared ones on first use).
    const std::vector<std::shared_ptr<Material>>& materials();
    // The first of materials(), or null.
    std::shared_ptr<Material> material();
    // Materials used as given (not cloned): the renderer draws exactly these objects.
    void SetMaterials(std::vector<std::shared_ptr<Material>> m);
    void SetMaterial(std::shared_ptr<Material> m);

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return shared_; }
    std::shared_ptr<Material> sharedMaterial() const { return shared_.empty() ? nullptr : shared_.front(); }
    // New shared materials; the renderer's own copies are made again on next use.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);

    // What the renderer draws now (the copies once made, else the shared ones).
    const std::vector<std::shared_ptr<Material>>& currentMaterials() const { return instanced_ ? instances_ : shared_; }
    // The mesh drawn (see above); never null.
    const Mesh& drawnMesh();

    void Awake() override;
    void Render(RenderContext& ctx) override;

protected:
    template <typename T> static void ReflectCommon(TypeBuilder<T>& t);

private:
    std::vector<std::shared_ptr<Material>> shared_;
    std::vector<std::shared_ptr<Material>> instances_;
    bool instanced_ = false;
    bool reportedBadMesh_ = false;
    std::shared_ptr<Mesh> quad_;
    Vector2 quadSize_{0, 0}, quadPivot_{0, 0};
};

class MeshRenderer : public MeshRendererBase {
public:
    static void Reflect(TypeBuilder<MeshRenderer>& t);
};

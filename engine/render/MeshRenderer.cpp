/*
 * Decides which materials and which mesh a renderer uses, then submits one draw per visible
 * material. Two lists hold the state: the shared materials and the renderer's own, with instanced_
 * telling which is current. Awake or a first call to materials() fills the own list by cloning;
 * SetSharedMaterials empties it again so that it is refilled later. Render reads whichever list is
 * current and never clones.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) { t.Field("mesh", &MeshFilter::mesh); }

const std::vector<std::shared_ptr<Material>>& MeshRendererBase::materials() {
    // The flag decides, not an empty list, so a list given to SetMaterials stays even when it is
    // empty. Null entries are kept as null, which leaves the indices equal to those of the shared
    // list.
    if (!instanced_) {
        instances_.clear();
        instances_.reserve(shared_.size());
        for (auto& m : shared_) instances_.push_back(m ? m->Clone() : nullptr);
        instanced_ = true;
    }
    return instances_;
}

std::shared_ptr<Material> MeshRendererBase::material() {
    auto& m = materials();
    return m.empty() ? nullptr : m.front();
}

void MeshRendererBase::SetMaterials(std::vector<std::shared_ptr<Material>> m) {
    instances_ = std::move(m);
    instanced_ = true;
}

void MeshRendererBase::SetMaterial(std::shared_ptr<Material> m) {
    // Fills the own list first, so replacing the front entry keeps the materials behind it. It
    // also sets instanced_; otherwise the next materials() call would overwrite m.
    materials();
    if (instances_.empty()) instances_.push_back(std::move(m));
    else instances_.front() = std::move(m);
}

void MeshRendererBase::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    shared_ = std::move(m);
    instanced_ = false;
    instances_.clear();
}

void MeshRendererBase::Awake() { materials(); }

const Mesh& MeshRendererBase::drawnMesh() {
    if (mesh) return *mesh;
    if (auto* f = gameObject()->GetComponent<MeshFilter>(); f && f->mesh) return *f->mesh;
    // The fallback quad is reused until size or pivot changes. The null test covers the first
    // call, where a size and pivot of zero would equal the initial cached values.
    if (!quad_ || quadSize_ != size || quadPivot_ != pivot) {
        quad_ = Mesh::Quad(size, pivot);
        quadSize_ = size;
        quadPivot_ = pivot;
    }
    return *quad_;
}

void MeshRendererBase::Render(RenderContext& ctx) {
    const auto& mats = currentMaterials();
    if (mats.empty()) return;
    const Mesh& m = drawnMesh();
    if (m.triangles.empty()) return;
    std::string why;
    // Checked on each draw because the mesh arrays are public and may change, but logged once per
    // renderer. A mesh that becomes valid later is drawn again.
    if (!m.IsValid(&why)) {
        if (!reportedBadMesh_) Log::Errorf("{} on '{}': mesh '{}' cannot be drawn: {}", typeInfo() ? typeInfo()->name : "MeshRenderer",
                                           gameObject()->Path(), m.name, why);
        reportedBadMesh_ = true;
        return;
    }
    const Matrix4& world = transform()->localToWorldMatrix();
    const Vector2* uv = m.uv.empty() ? nullptr : m.uv.data();
    const Color* colors = m.colors.empty() ? nullptr : m.colors.data();
    for (const auto& mat : mats) {
        if (!mat || mat->color.a <= 0.0f) continue;
        ctx.AddMesh(mat->mainTexture.get(), world, m.vertices.data(), uv, colors, m.vertexCount(), m.triangles.data(),
                    static_cast<int>(m.triangles.size()), mat->color);
    }
}

template <typename T>
void MeshRendererBase::ReflectCommon(TypeBuilder<T>& t) {
    using Materials = std::vector<std::shared_ptr<Material>>;
    t.template Field<std::shared_ptr<Mesh>>("mesh", &MeshRendererBase::mesh);
    t.template Field<Vector2>("size", &MeshRendererBase::size);
    t.template Field<Vector2>("pivot", &MeshRendererBase::pivot);
    // A copy of a live renderer starts from what the original draws now (its own copies,
    // face changes included), then makes its own copies when it wakes.
    t.template Property<Materials>(
        "materials", [](const T& r) { return r.currentMaterials(); }, [](T& r, const Materials& m) { r.SetSharedMaterials(m); });
    // One material for the whole list; copies go through "materials" alone.
    FieldInfo one;
    one.name = "material";
    one.kind = "material";
    one.read = [](void* obj, const PValue& v, LoadContext& ctx) {
        std::shared_ptr<Material> m;
        if (!FieldTraits<std::shared_ptr<Material>>::Read(v, m, ctx)) return false;
        // obj holds a Component pointer, so it is cast back to that type before going down to T. A
        // null material gives an empty list, which draws nothing.
        static_cast<T*>(static_cast<Component*>(obj))->SetSharedMaterials(m ? Materials{m} : Materials{});
        return true;
    };
    one.copy = [](void*, const void*, CloneContext&) {};
    t.info()->fields.Add(std::move(one));
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { ReflectCommon(t); }

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    ReflectCommon(t);
    t.template Field<std::shared_ptr<Mesh>>("sharedMesh", &MeshRendererBase::mesh);
}

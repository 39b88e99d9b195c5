#include "engine/render/Renderer.h"

#include "engine/render/SortingLayer.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace {
// Never freed: objects still in the scene when the process exits are destroyed after
// every function-local static.
std::vector<Renderer*>& Registry() {
    static auto* r = new std::vector<Renderer*>();
    return *r;
}
} // namespace

// Registered on construction so the render system never scans the scene for renderers.
// Removal swaps the last entry into the hole; drawing order never depends on this order.
Renderer::Renderer() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

Renderer::~Renderer() {
    auto& r = Registry();
    Renderer* last = r.back();
    r[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    r.pop_back();
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::SetSortingLayerName(std::string name) {
    sortingLayerIndex_ = SortingLayer::IndexOf(name);
    sortingLayerName_ = std::move(name);
}

Vector3 Renderer::SortPoint() const { return transform()->position(); }

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Property<std::string>("sortingLayerName", [](const Renderer& r) { return r.sortingLayerName(); },
                            [](Renderer& r, const std::string& n) { r.SetSortingLayerName(n); });
    t.Field("sortingOrder", &Renderer::sortingOrder);
}

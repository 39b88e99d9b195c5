/*
 * Keeps a global list of the living sorting groups and the layer each one sorts on. Constructor
 * and destructor maintain the list, and each group remembers its own slot in it, so removal needs
 * no search.
 */
#include "engine/render/SortingGroup.h"

#include "engine/render/SortingLayer.h"
#include "engine/resources/TypeRegistry.h"

namespace {
// Never freed, like the renderers' registry: objects may outlive function-local statics.
std::vector<SortingGroup*>& Registry() {
    static auto* r = new std::vector<SortingGroup*>();
    return *r;
}
} // namespace

SortingGroup::SortingGroup() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

SortingGroup::~SortingGroup() {
    auto& r = Registry();
    SortingGroup* last = r.back();
    // The last group takes the freed slot and learns its new index, so the order changes. For the
    // last group itself this is a harmless self-assignment.
    r[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    r.pop_back();
}

const std::vector<SortingGroup*>& SortingGroup::All() { return Registry(); }

void SortingGroup::SetSortingLayerName(std::string name) {
    // Looked up before the move below empties `name`.
    sortingLayerIndex_ = SortingLayer::IndexOf(name);
    sortingLayerName_ = std::move(name);
}

void SortingGroup::Reflect(TypeBuilder<SortingGroup>& t) {
    t.Property<std::string>("sortingLayerName", [](const SortingGroup& g) { return g.sortingLayerName(); },
                            [](SortingGroup& g, const std::string& n) { g.SetSortingLayerName(n); });
    t.Field("sortingOrder", &SortingGroup::sortingOrder);
}

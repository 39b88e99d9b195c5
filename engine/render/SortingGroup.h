#pragma once
// Makes the renderers of a subtree sort as one thing: a character built from a dozen parts
// whose orders put its arm over its body. Without a group, a far character's arm (a higher
// order) would be drawn over a near character's body in a room where depth must decide.
//
// A camera first orders groups and lone renderers by the group's own sorting layer, order and
// distance (of the group's object; a lone renderer by its own), so the parts of one group are
// drawn together; inside a group the parts keep their usual order (layer, order, distance).
// A renderer belongs to the nearest enabled group on an active object at or above it.
//
// Fields: "sortingLayerName", "sortingOrder", "enabled".
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

template <typename C> class TypeBuilder;

class SortingGroup : public Behaviour {
public:
    SortingGroup();
    ~SortingGroup() override;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name);
    int sortingLayerIndex() const { return sortingLayerIndex_; }
    int sortingOrder = 0;

    // Every group that exists (enabled or not), in no particular order.
    static const std::vector<SortingGroup*>& All();

    static void Reflect(TypeBuilder<SortingGroup>& t);

private:
    std::string sortingLayerName_ = "Default";
    int sortingLayerIndex_ = 1;
    size_t registryIndex_ = 0;
};

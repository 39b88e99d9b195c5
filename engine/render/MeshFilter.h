#pragma once
// Holds the mesh a MeshRenderer on the same object draws (when the renderer names none
// itself). Field: "mesh" ("@Mesh/Name").
#include "engine/scene/Component.h"

#include <memory>

class Mesh;
template <typename C> class TypeBuilder;

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    static void Reflect(TypeBuilder<MeshFilter>& t);
};

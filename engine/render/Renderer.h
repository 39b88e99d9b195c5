#pragma once
// Base of everything drawn in the world by cameras: sprites, meshes, lines, particles,
// world text. A renderer is drawn by every camera whose culling mask has its object's
// layer, while it is enabled and its object active.
//
// Order of drawing within a camera: sorting layer (SortingLayer.h), then sortingOrder
// (higher on top), then distance from the camera (farther first), then creation order.
//
// Fields in files: "sortingLayerName" (string), "sortingOrder" (int), "enabled".
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

#include <string>
#include <vector>

class RenderContext;
template <typename C> class TypeBuilder;

class Renderer : public Behaviour {
public:
    Renderer();
    ~Renderer() override;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name);
    // Position of the sorting layer in the drawing order.
    int sortingLayerIndex() const { return sortingLayerIndex_; }
    int sortingOrder = 0;

    // Adds this renderer's triangles for the camera of `ctx`.
    virtual void Render(RenderContext& ctx) = 0;
    // The point whose distance from the camera orders renderers within one sorting order.
    virtual Vector3 SortPoint() const;

    // Every renderer that exists (enabled or not, active or not), in no particular order.
    static const std::vector<Renderer*>& All();

    static void Reflect(TypeBuilder<Renderer>& t);

private:
    std::string sortingLayerName_ = "Default";
    int sortingLayerIndex_ = 1;
    size_t registryIndex_ = 0;
};

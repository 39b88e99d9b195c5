#pragma once
// A MeshRenderer under the name characters' files use for their bodies and heads. There
// are no bones in this 2D game: the parts move with their own transforms. A separate class
// so that a search for one kind of renderer does not find the other.
#include "engine/render/MeshRenderer.h"

class SkinnedMeshRenderer : public MeshRendererBase {
public:
    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t);
};

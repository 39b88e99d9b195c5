#pragma once
// What animation clips can drive on a component besides its transform: a colour (sprites,
// UI images, texts) and a fill amount (filled UI images). Renderers and widgets implement
// these; the animation module only talks to these interfaces.
#include "engine/scene/Math.h"

class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& c) = 0;
};

class IFillTarget {
public:
    virtual ~IFillTarget() = default;
    virtual float GetFillAmount() const = 0;
    virtual void SetFillAmount(float f) = 0;
};

#pragma once
// Base of everything a canvas draws (Image, Text) and of what the event system hits: a
// graphic with raycastTarget set takes pointer events over its rectangle (and so hides
// whatever is under it from the pointer, even when fully transparent: a popup's dimmed
// backdrop blocks the buttons behind it).
//
// The drawn colour is color x the material's colour x the tint (set by Selectable
// transitions, Toggle) x the alpha of the CanvasGroups above. Animation clips drive `color`
// through IColorTarget.
//
// Fields: "color", "raycastTarget", "material" ("@Material/..."; its colour tints).
#include "engine/scene/Animatable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

#include <memory>

template <typename C> class TypeBuilder;
class Canvas;
class Material;
class RectTransform;
class UiDrawContext;

class Graphic : public Behaviour, public IColorTarget {
public:
    Graphic();
    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    // Multiplies the colour without touching it (state transitions).
    void SetTint(const Color& c) { tint_ = c; }
    Color tint() const { return tint_; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (null when the graphic is not inside one).
    Canvas* canvas() const;
    // Screen pixels per local unit of this graphic (its canvas's scale times its own).
    float canvasPixelsPerUnit() const;

    // Draws the graphic over its rect (local units, see UiDrawContext).
    virtual void Draw(UiDrawContext& dc) = 0;
    // Whether a point (local units) takes the pointer; the whole rectangle by default.
    virtual bool HitTest(Vector2 localPoint) const;
    // Sizes for layout along axis 0 (width) or 1 (height); negative: no opinion.
    virtual float layoutMinSize(int axis) const { (void)axis; return -1; }
    virtual float layoutPreferredSize(int axis) const { (void)axis; return -1; }

    void Awake() override;
    static void Reflect(TypeBuilder<Graphic>& t);

protected:
    // color x material colour x tint x `alpha`.
    Color DrawColor(float alpha) const;

private:
    Color tint_ = Color::White();
};

/*
 * Gives drawable UI components their common parts: finding the canvas, measuring pixel scale,
 * testing a point against the rectangle and mixing the final colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Material.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

Graphic::Graphic() { AddKind(KindGraphic); }

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(transform()); }

Canvas* Graphic::canvas() const {
    // Disabled canvases are passed over, so the graphic then belongs to the next enabled one
    // above.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

float Graphic::canvasPixelsPerUnit() const {
    Canvas* c = canvas();
    if (!c) return 1.0f;
    Canvas* root = c->rootCanvas();
    const float rootScale = root->transform()->lossyScale().y;
    const float own = transform()->lossyScale().y;
    // Dividing by the root's scale leaves the scaling between root and graphic: own 3 under root
    // 1.5 with scale factor 2 gives 4 pixels per unit. fabs ignores mirroring, and a zero root
    // scale counts as 1.
    const float k = rootScale != 0 ? std::fabs(own / rootScale) : 1.0f;
    return c->scaleFactor() * k;
}

bool Graphic::HitTest(Vector2 p) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    const Rect r = rt->rect();
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

Color Graphic::DrawColor(float alpha) const {
    Color c = color * tint_;
    if (material) c = c * material->color;
    c.a *= alpha;
    return c;
}

void Graphic::Awake() {
    // A missing RectTransform is only logged; the component stays, and HitTest answers false for
    // it.
    if (!rectTransform())
        Log::Errorf("{} on '{}' needs a RectTransform (\"transform\": {{\"type\": \"RectTransform\"}}); it is not drawn",
                    typeInfo() ? typeInfo()->name : std::string("Graphic"), gameObject()->Path());
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
    t.Field("material", &Graphic::material);
}

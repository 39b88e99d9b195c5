#include "engine/ui/ScaleToFit.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

void ScaleToFit::Reflect(TypeBuilder<ScaleToFit>& t) { t.Field("contentHeight", &ScaleToFit::contentHeight); }

float ScaleToFit::FitScale() const {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt || contentHeight <= 0) return 1.0f;
    const float h = rt->rect().height;
    return h > 0 && h < contentHeight ? h / contentHeight : 1.0f;
}

void ScaleToFit::LateUpdate() {
    const float s = FitScale();
    const Vector3 now = transform()->localScale();
    if (std::fabs(now.x - s) > 1e-4f || std::fabs(now.y - s) > 1e-4f) transform()->SetLocalScale(Vector3(s, s, 1));
}

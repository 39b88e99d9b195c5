/*
 * Registers the size overrides and the ignore flag under the names used for them as fields; the
 * values are plain data with no checking here.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/resources/TypeRegistry.h"

void LayoutElement::Reflect(TypeBuilder<LayoutElement>& t) {
    t.Field("minWidth", &LayoutElement::minWidth);
    t.Field("minHeight", &LayoutElement::minHeight);
    t.Field("preferredWidth", &LayoutElement::preferredWidth);
    t.Field("preferredHeight", &LayoutElement::preferredHeight);
    t.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    t.Field("flexibleHeight", &LayoutElement::flexibleHeight);
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

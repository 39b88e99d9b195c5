/*
 * Forwards a marker's show and hide requests to the hooks set by the screen side. Both pass the
 * marker's own transform, and an unset hook makes the call do nothing.
 */
#include "meta/LocalizeUIText.h"

#include "engine/scene/Transform.h"

void LocalizeUIText::Reflect(TypeBuilder<LocalizeUIText>& t) {
    t.Field("textType", &LocalizeUIText::textType);
    t.Field("keyword", &LocalizeUIText::keyword);
    t.Method("ActiveOn", &LocalizeUIText::ActiveOn);
    t.Method("ActiveOff", &LocalizeUIText::ActiveOff);
}

void LocalizeUIText::ActiveOn() {
    if (keyword.empty()) return;
    if (showText) showText(textType, transform(), keyword, transform()->position());
}

void LocalizeUIText::ActiveOff() {
    if (keyword.empty()) return;
    if (hideText) hideText(transform());
}

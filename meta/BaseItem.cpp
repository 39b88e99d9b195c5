#include "meta/BaseItem.h"

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"

void BaseItem::Reflect(TypeBuilder<BaseItem>& t) { t.Field("createEffect", &BaseItem::createEffect); }

void BaseItem::Initialize(BaseItemType type, int index) {
    if (Transform* node = itemTransform.get()) restScale_ = node->localScale();
    BaseObject::Initialize(type, index);
}

void BaseItem::Clear() {
    if (Transform* node = itemTransform.get()) {
        if (Animation* anim = node->gameObject()->GetComponent<Animation>(); anim && anim->isPlaying()) {
            anim->Stop();
            // A pop cut short by leaving the room would otherwise leave the item shrunk for good.
            node->SetLocalScale(restScale_);
        }
    }
    if (GameObject* effect = createEffect.get()) effect->SetActive(false);
}

void BaseItem::CreateEffect() {
    GameObject* effect = createEffect.get();
    if (!effect) return;
    if (Transform* node = itemTransform.get())
        if (Animation* anim = node->gameObject()->GetComponent<Animation>()) anim->Play();
    // Shown afresh, so a burst that already ran plays again.
    effect->SetActive(false);
    effect->SetActive(true);
}

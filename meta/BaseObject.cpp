/*
 * Turns a slot's kind and number into a prefab path through the tables, and creates the item from
 * it under the hidden node. Initialize has to come first, since the path is built from the kind
 * and number it stores. A failed creation leaves the slot empty and its node hidden.
 */
#include "meta/BaseObject.h"

#include "data/TableManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "meta/BaseRoom.h"

#include <fmt/format.h>

void BaseObject::Reflect(TypeBuilder<BaseObject>& t) {
    t.Field("itemTransform", &BaseObject::itemTransform);
    t.Field("BaseItemType", &BaseObject::baseItemType);
    t.Field("BaseItemIndex", &BaseObject::baseItemIndex);
}

void BaseObject::Initialize(BaseItemType type, int index) {
    baseItemType = type;
    baseItemIndex = index;
    if (Transform* node = itemTransform.get()) node->gameObject()->SetActive(false);
}

std::string BaseObject::ItemPath() const {
    TableManager* tables = TableManager::instance();
    if (baseItemType == BaseItemType::Punch) {
        // For a stand the number is the punch id itself; for furniture it is looked up together
        // with the kind, as Main and Sub are numbered separately.
        if (const TablePunchInfo* row = tables->GetPunchInfo(baseItemIndex)) return "Prefab/Punch/" + row->punchName;
    } else if (const TableBaseItemInfo* row = tables->GetBaseItemInfo(baseItemType, baseItemIndex)) {
        return fmt::format("Prefab/Base/{}/{}", baseItemType == BaseItemType::Main ? "MainObject" : "SubObject", row->name);
    }
    Log::Errorf("BaseObject {}: no table row for kind {} number {}", gameObject()->name, static_cast<int>(baseItemType),
                baseItemIndex);
    return {};
}

void BaseObject::GenerateItem() {
    // Makes repeated calls harmless: the room asks again for every owned item at each visit.
    if (item) return;
    Transform* node = itemTransform.get();
    const std::string path = ItemPath();
    auto prefab = path.empty() ? nullptr : Resources::Load<PrefabAsset>(path);
    if (!node || !prefab) return;
    GameObject* go = Prefab::Instantiate(prefab, node);
    if (!go) return;
    // A punch is set exactly on its stand, whatever offset its prefab has; furniture keeps the
    // placement stored in its prefab.
    if (baseItemType == BaseItemType::Punch) {
        go->transform()->SetLocalPosition(Vector3(0));
        go->transform()->SetLocalRotation(Quat::Identity());
        go->transform()->SetLocalScale(Vector3(1));
    }
    // The room's camera draws only its own layer.
    BaseRoom::SetLayerRecursively(go, node->gameObject()->layer);
    // Stored only after everything above succeeded, so a later call can try again after a failure.
    item = Ref<GameObject>(go);
    node->gameObject()->SetActive(true);
}

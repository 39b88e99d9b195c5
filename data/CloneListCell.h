#pragma once
// The lists of the lobby and the inventory are built from a hidden template cell: each copy
// goes under the list's content, shown, at unit scale and on the content's plane (the
// template itself may lie anywhere in the scene, scaled).
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

// Null when the copy failed or lacks a Cell.
template <typename Cell>
Cell* CloneListCell(GameObject* templ, Transform* content) {
    GameObject* go = Prefab::Clone(templ, content);
    if (!go) return nullptr;
    go->SetActive(true);
    go->transform()->SetLocalScale(Vector3(1));
    const Vector3 p = go->transform()->localPosition();
    go->transform()->SetLocalPosition(Vector3(p.x, p.y, 0));
    return go->GetComponent<Cell>();
}

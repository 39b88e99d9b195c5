/*
 * Builds one group of a stage list from the stage tables: the number, the background and a cloned
 * cell per stage index. The cells are kept in item_Stages, and that list also decides what SetInfo
 * does: empty means build, filled means refresh the cells in place.
 */
#include "data/Item_Group.h"

#include "core/StageManager.h"
#include "data/CloneListCell.h"
#include "data/Item_Stage.h"
#include "data/TableManager.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

void Item_Group::Reflect(TypeBuilder<Item_Group>& t) {
    t.Field("image_Bg", &Item_Group::image_Bg);
    t.Field("tr_content", &Item_Group::tr_content);
    t.Field("item_Stage", &Item_Group::item_Stage);
    t.Field("text_GroupNo", &Item_Group::text_GroupNo);
}

void Item_Group::SetInfo(int group) {
    groupNo = group;
    if (Text* t = text_GroupNo.get()) t->text = fmt::format("{}", group);
    if (!item_Stages.empty()) {
        // Each cell gets its own number again, which re-reads progress and stars; the background
        // and the set of cells stay as first built.
        for (const Ref<Item_Stage>& ref : item_Stages)
            if (Item_Stage* cell = ref.get()) cell->SetInfo(cell->StageNo());
        return;
    }
    const int mode = StageManager::instance()->CurrentModeNo();
    TableManager* tables = TableManager::instance();
    // A missing picture leaves the template's own background.
    const std::string bgName = tables->GetGroupBg(mode, group);
    if (Image* bg = image_Bg.get(); bg && !bgName.empty())
        if (auto sprite = Resources::Load<Sprite>("Image/GroupUIBG/" + bgName)) bg->sprite = sprite;
    Transform* content = tr_content.get();
    GameObject* templ = item_Stage.get();
    // Without a parent or a template nothing is cloned, so item_Stages stays empty and a later
    // call builds instead of refreshing.
    if (!content || !templ) return;
    for (int index : tables->GetModeGroupStageIndexs(mode, group)) {
        Item_Stage* cell = CloneListCell<Item_Stage>(templ, content);
        if (!cell) continue;
        cell->SetInfo(index);
        item_Stages.emplace_back(cell);
    }
}

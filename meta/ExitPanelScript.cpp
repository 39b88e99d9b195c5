/*
 * Ties the pause, the ads and the message slot to the panel being shown: OnEnable sets them up and
 * OnDisable undoes the pause and the message. Cancel therefore only has to deactivate the object,
 * and the game resumes through OnDisable.
 */
#include "meta/ExitPanelScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "meta/KavoManager.h"
#include "meta/UiHooks.h"
#include "meta/VideoData.h"
#include "services/Qv.h"

void ExitPanelScript::Reflect(TypeBuilder<ExitPanelScript>& t) {
    t.Method("Sure_OnClick", &ExitPanelScript::Sure_OnClick);
    t.Method("Cancel_OnClick", &ExitPanelScript::Cancel_OnClick);
}

void ExitPanelScript::Start() {
    Transform* sure = transform()->Find("bg/sure");
    Transform* cancel = transform()->Find("bg/cancel");
    m_sureBtn = Ref<GameObject>(sure ? sure->gameObject() : nullptr);
    m_cancelBtn = Ref<GameObject>(cancel ? cancel->gameObject() : nullptr);
    // The click handlers hold a Ref instead of a bare this, so a click arriving after the panel is
    // destroyed finds it empty and does nothing.
    Ref<ExitPanelScript> self(this);
    UiHooks::SetOnClick(m_sureBtn.get(), [self] {
        if (self) self->Sure_OnClick();
    });
    UiHooks::SetOnClick(m_cancelBtn.get(), [self] {
        if (self) self->Cancel_OnClick();
    });
}

void ExitPanelScript::OnEnable() {
    if (KavoManager* kavo = KavoManager::instance.get()) {
        kavo->OnShowAdPlaque(VideoData::p_game_out, KavoManager::CurrentLevel());
        kavo->OnHideQv();
        kavo->OnShowMSG(VideoData::n_load_msg);
    }
    Time::timeScale = 0;
}

void ExitPanelScript::OnDisable() {
    // Sets normal speed outright; the scale in force before the panel opened is not remembered.
    Time::timeScale = 1;
    if (KavoManager* kavo = KavoManager::instance.get()) kavo->OnHideMSG(VideoData::n_load_msg);
}

void ExitPanelScript::Sure_OnClick() { Qv::ToolManager().ExitApplication(); }

void ExitPanelScript::Cancel_OnClick() { gameObject()->SetActive(false); }

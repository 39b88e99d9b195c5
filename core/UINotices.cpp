/*
 * Checks two conditions on every frame and keeps the matching notice in step with them. A fatal
 * error raises its screen once and for good, while the save strip follows the settings store both
 * ways, appearing when writing stops and going away when it works again.
 */
#include "core/UINotices.h"

#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"

void UINotices::Reflect(TypeBuilder<UINotices>& t) {
    t.Field("m_dataError", &UINotices::m_dataError);
    t.Field("m_dataErrorDetail", &UINotices::m_dataErrorDetail);
    t.Field("m_saveNotice", &UINotices::m_saveNotice);
    t.Method("Quit_OnClick", &UINotices::Quit_OnClick);
}

void UINotices::Update() {
    if (!dataErrorShown && Application::hasFatalError()) {
        dataErrorShown = true;
        Log::Errorf("UINotices: the game's data is damaged ({}); asking the player to reinstall",
                    Application::fatalError());
        if (Text* detail = m_dataErrorDetail.get()) detail->text = Application::fatalError();
        if (GameObject* screen = m_dataError.get()) screen->SetActive(true);
    }
    if (GameObject* notice = m_saveNotice.get()) {
        const bool show = !SettingsStore::Main().IsSaving();
        // Compared with the notice's own state, so SetActive and the log line come once per change
        // and not on every frame.
        if (notice->activeSelf() != show) {
            notice->SetActive(show);
            if (show) Log::Warning("UINotices: progress cannot be saved; telling the player");
            else Log::Info("UINotices: progress is saved again");
        }
    }
}

void UINotices::Quit_OnClick() { Application::Quit(); }

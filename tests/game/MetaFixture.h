#pragma once
// A fresh run for the publisher integration and the other service wrappers: an empty scene
// in fixed-frame mode, a settings store and the services configured in a new temp folder,
// the engine log captured, and a publisher object built like the start scene's (tip line,
// exit panel with bg/sure and bg/cancel, the two native slots; all inactive).
#include "core/GameTypes.h"
#include "engine/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/store/SettingsStore.h"
#include "meta/AppLovinManager.h"
#include "meta/ExitPanelScript.h"
#include "meta/KavoManager.h"
#include "meta/LocalDateTime.h"
#include "meta/LocalizeUIText.h"
#include "meta/UiHooks.h"
#include "services/ServiceLog.h"
#include "services/Services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace meta_test {

namespace fs = std::filesystem;

class MetaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        RegisterGameTypes();
        Resources::RegisterBuiltinLoaders();
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        std::string tmpl = (fs::temp_directory_path() / "meta-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(SettingsStore::Main().Open((dir / "settings.db").string()));
        Log::SetCapture(true);
        Log::ClearCaptured();
    }

    void TearDown() override {
        Scene::Current().Clear();
        Time::timeScale = 1;
        UiHooks::setText = nullptr;
        UiHooks::setOnClick = nullptr;
        AppLovinManager::debugAdsOn = nullptr;
        LocalizeUIText::showText = nullptr;
        LocalizeUIText::hideText = nullptr;
        LocalDateTime::clockOverride = nullptr;
        Services::SetAdPresenter(nullptr);
        Services::Configure(ServiceOptions{});
        ServiceLog::Close();
        SettingsStore::Main().Close();
        Application::ResetQuit();
        Log::SetCapture(false);
        Log::ClearCaptured();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Services on this test's folder; ads count down one second, off screen, unless the test says.
    void Configure(ServiceOptions o = {}) {
        o.dataDir = dir.string();
        if (!o.adSeconds) o.adSeconds = 1.0f;
        if (o.presenter.empty()) o.presenter = "countdown";
        Services::Configure(o);
        ServiceLog::ClearRecent();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    }

    // An inactive child (its behaviours wake when it is first shown).
    static GameObject* Hidden(const char* name, Transform* parent) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetActive(false);
        return go;
    }

    KavoManager* MakeKavo() {
        GameObject* root = GameObject::Create("Services");
        GameObject* go = GameObject::Create("KavoManager", root->transform());
        KavoManager* k = go->AddComponent<KavoManager>();
        k->m_tip = Hidden("Tip", go->transform());
        GameObject* panel = Hidden("ExitPanel", go->transform());
        GameObject* bg = GameObject::Create("bg", panel->transform());
        GameObject::Create("sure", bg->transform());
        GameObject::Create("cancel", bg->transform());
        exitPanel = panel->AddComponent<ExitPanelScript>();
        k->m_exitPanel = panel;
        k->m_mainHT = Hidden("MainSlot", go->transform());
        k->m_bottomHT = Hidden("BottomSlot", go->transform());
        return k;
    }

    // The phone's back key (Escape), pressed for one frame.
    void PressBack() {
        Input::InjectKey(KeyCode::Escape, true);
        Frames(1);
        Input::InjectKey(KeyCode::Escape, false);
        Frames(1);
    }

    static bool Logged(const std::string& text) { return Log::CapturedContains(text); }
    static bool Opened(const std::string& placement) {
        for (auto& e : ServiceLog::Recent())
            if (e.service == "Qv" && e.call == "Open" && e.Arg("placement") == placement) return true;
        return false;
    }

    fs::path dir;
    ExitPanelScript* exitPanel = nullptr;
};

} // namespace meta_test

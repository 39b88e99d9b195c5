#pragma once
// A clean run of the stand-ins: an empty scene in fixed-frame mode, a fresh data folder,
// the services configured from it (plus the options a test gives) and the engine log
// captured.
#include "engine/scene/Application.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "services/ServiceLog.h"
#include "services/Services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace service_test {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        std::string tmpl = (fs::temp_directory_path() / "services-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Log::SetCapture(true);
        Log::ClearCaptured();
        ServiceLog::ClearRecent();
    }

    void TearDown() override {
        Services::SetAdPresenter(nullptr);
        Services::Configure(ServiceOptions{}); // back to memory-only defaults
        ServiceLog::Close();
        Scene::Current().Clear();
        Application::ResetQuit();
        Log::SetCapture(false);
        Log::ClearCaptured();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Configures the services on this test's data folder; ads are only counted down unless
    // the test asks for the on-screen presenter.
    void Configure(ServiceOptions o = {}) {
        o.dataDir = dir.string();
        if (o.presenter.empty()) o.presenter = "countdown";
        Services::Configure(o);
        ServiceLog::ClearRecent();
    }

    void WriteConfig(const std::string& text) {
        std::ofstream out(dir / "services.json", std::ios::binary | std::ios::trunc);
        out << text;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    }

    static bool Logged(const std::string& text) { return Log::CapturedContains(text); }

    fs::path dir;
};

} // namespace service_test

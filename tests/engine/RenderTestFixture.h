/*
 * Puts the process-wide engine state (scene, clock, random seed, asset root, log) into a known
 * condition before a render test and takes the renderer down after it. A test builds its scene
 * with MakeCamera and MakeSprite, then calls Frame(), which runs the scene and copies the target
 * into `pixels`. At and AtScreen read only that copy, so a change to the scene shows after the
 * next Frame() and not before.
 */
#pragma once
// Shared set-up of the render tests: a small headless frame (216 x 384, a fifth of the
// design size), a fresh scene, a temporary asset folder and helpers to read pixels.
#include "engine/EngineOptions.h"
#include "engine/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Channels are ints so that At can answer -1 for a point outside the frame and tests can subtract
// channels without wrapping.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgba& c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 216, kHeight = 384;

    // Runs once for each suite built on this fixture, so registering the types must bear being
    // repeated in one process.
    static void SetUpTestSuite() { RegisterEngineTypes(); }

    void SetUp() override {
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        Random::InitState(7);
        // The process id keeps parallel runs apart. A parameterised test's name holds a slash, as
        // in RenderNonEmpty/Latin, which makes this a nested path and needs create_directories.
        dir = std::filesystem::temp_directory_path() /
              ("fistline-render-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        oldRoot = Resources::Root();
        Resources::SetRoot(dir.string());
        Resources::UnloadUnusedAssets();
        Log::SetCapture(true);
        Log::ClearCaptured();
        // Options() is called here and not in a constructor, so a derived fixture's override takes
        // effect. If Init fails, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(RenderModule::Init(Options()));
    }

    void TearDown() override {
        // The scene is cleared first, while the render module its components draw with is still
        // up.
        Scene::Current().Clear();
        RenderModule::Shutdown();
        Resources::UnloadUnusedAssets();
        Resources::SetRoot(oldRoot);
        Log::SetCapture(false);
        std::filesystem::remove_all(dir);
    }

    virtual EngineOptions Options() const {
        EngineOptions o;
        o.headless = true;
        o.renderWidth = kWidth;
        o.renderHeight = kHeight;
        return o;
    }

    // One whole frame through the scene (lifecycle, render system, screenshots).
    void Frame() {
        Scene::Current().RunFrame(1.0 / 60.0);
        // A failure here leaves only Frame(); the calling test goes on.
        ASSERT_TRUE(RenderSystem::Instance().ReadPixels(pixels, width, height));
    }

    // A pixel of the last frame; x right, y down from the top row.
    Rgba At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1, -1};
        // Rows are packed, four bytes a pixel: (108, 192) starts at (192 * 216 + 108) * 4 =
        // 166320.
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // A pixel at a screen point (origin bottom left, y up), as cameras report them.
    Rgba AtScreen(Vector3 screen) const {
        // Floor, unlike a plain cast, sends -0.5 to -1 and so outside the frame. In 384 rows, y
        // 0.5 is row 383.
        return At(static_cast<int>(std::floor(screen.x)), height - 1 - static_cast<int>(std::floor(screen.y)));
    }

    static std::shared_ptr<Texture> Solid(int w, int h, Rgba c, const std::string& name = "solid") {
        std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = static_cast<uint8_t>(c.r);
            px[i + 1] = static_cast<uint8_t>(c.g);
            px[i + 2] = static_cast<uint8_t>(c.b);
            px[i + 3] = static_cast<uint8_t>(c.a);
        }
        return Texture::Create(w, h, px.data(), name);
    }

    // `size` is half the visible height: 9.6 shows 19.2 units over 384 pixels, 20 pixels a unit.
    static Camera* MakeCamera(float size, Rect rect = {0, 0, 1, 1}, Vector3 pos = {0, 0, -10}) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(pos);
        Camera* cam = go->AddComponent<Camera>();
        cam->orthographicSize = size;
        cam->rect = rect;
        cam->backgroundColor = Color(0, 0, 1, 1);
        return cam;
    }

    // A square sprite of `sizePx` pixels, one world unit wide at 20 pixels a unit.
    static SpriteRenderer* MakeSprite(const std::string& name, Vector3 pos, std::shared_ptr<Texture> tex, float ppu = 20) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        // The pivot is the middle, so `pos` is the sprite's centre. With `ppu` 8, 16 texels span 2
        // units.
        sr->sprite = Sprite::Create(tex, Rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())}, {0.5f, 0.5f}, ppu);
        return sr;
    }

    void WriteFile(const std::string& rel, const std::string& text) const {
        std::filesystem::path p = dir / rel;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the file can be read
        // straight away.
        std::ofstream(p) << text;
    }

    std::filesystem::path dir;
    std::string oldRoot;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;

    static constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255},
        kWhite{255, 255, 255, 255}, kYellow{255, 255, 0, 255};
};

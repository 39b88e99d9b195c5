#pragma once
// Shared set-up of the UI tests: a headless frame of the design size (or another shape), a
// fresh scene with the ui module's event system and drawers, and builders for canvases and
// widgets. Positions handed to the input helpers are screen pixels, origin bottom left.
#include "engine/EngineOptions.h"
#include "engine/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

class UiFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterEngineTypes(); }

    void SetUp() override {
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        Input::Reset();
        Log::SetCapture(true);
        Log::ClearCaptured();
        OpenScreen(1080, 1920);
        UiModule::Init(EngineOptions{});
        UiModule::Reset();
    }

    void TearDown() override {
        Scene::Current().Clear();
        Input::Reset();
        UiModule::Reset();
        Screen::SetSafeArea(Rect{});
        RenderModule::Shutdown();
        Log::SetCapture(false);
    }

    void OpenScreen(int w, int h) {
        EngineOptions o;
        o.headless = true;
        o.renderWidth = w;
        o.renderHeight = h;
        ASSERT_TRUE(RenderModule::Init(o));
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    }

    // An overlay canvas scaled from 1080 x 1920 (match as given).
    Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0, float match = 0.0f) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        go->layer = 5;
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->matchWidthOrHeight = match;
        Canvas* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        c->Refresh();
        return c;
    }

    // A rectangle anchored at the parent's centre (or stretched when anchors are given).
    static RectTransform* MakeRect(const char* name, Transform* parent, Vector2 pos, Vector2 size, Vector2 anchorMin = Vector2(0.5f),
                                   Vector2 anchorMax = Vector2(0.5f)) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
        go->layer = 5;
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    static Image* MakeImage(const char* name, Transform* parent, Vector2 pos, Vector2 size, Color color = Color::White()) {
        Image* img = MakeRect(name, parent, pos, size)->gameObject()->AddComponent<Image>();
        img->color = color;
        return img;
    }

    // A button with an image, counting its clicks into `counter`.
    static Button* MakeButton(const char* name, Transform* parent, Vector2 pos, Vector2 size, int* counter) {
        Image* img = MakeImage(name, parent, pos, size);
        Button* b = img->gameObject()->AddComponent<Button>();
        b->targetGraphic = img;
        if (counter) b->onClick.AddListener([counter] { ++*counter; });
        return b;
    }

    // The screen point at the centre of a rectangle.
    static Vector2 ScreenOf(const RectTransform* rt) {
        Canvas* c = rt->gameObject()->GetComponentInParent<Canvas>();
        const Rect r = rt->rect();
        const Vector3 w = rt->TransformPoint(Vector3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0));
        return c ? c->WorldToScreenPoint(w) : Vector2(w);
    }

    // Down and up (one frame each), at one point or two.
    void Tap(Vector2 down, Vector2 up) {
        Input::InjectTouchDown(0, down);
        Frames();
        if (up != down) {
            Input::InjectTouchMove(0, up);
            Frames();
        }
        Input::InjectTouchUp(0, up);
        Frames();
    }
    void Tap(Vector2 p) { Tap(p, p); }

    // A finger pressed at `from`, moved in `steps` frames to `to`, then lifted.
    void Drag(Vector2 from, Vector2 to, int steps, bool lift = true) {
        Input::InjectTouchDown(0, from);
        Frames();
        for (int i = 1; i <= steps; ++i) {
            Input::InjectTouchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames();
        }
        if (lift) {
            Input::InjectTouchUp(0, to);
            Frames();
        }
    }

    // Pixels of the last frame (rasterised on demand); x right, y down from the top row.
    struct Rgba {
        int r = 0, g = 0, b = 0, a = 0;
    };
    void ReadPixels() { ASSERT_TRUE(RenderSystem::Instance().ReadPixels(pixels, width, height)); }
    Rgba At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1, -1};
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // A pixel at a screen point (origin bottom left).
    Rgba AtScreen(Vector2 s) const { return At(static_cast<int>(std::floor(s.x)), height - 1 - static_cast<int>(std::floor(s.y))); }
    bool IsRed(Rgba c) const { return c.r > 200 && c.g < 60 && c.b < 60; }

    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

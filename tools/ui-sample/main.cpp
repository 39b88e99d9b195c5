// ui-sample: draws a UI screen file headless and saves a frame.
//
//   ui-sample [--prefab Prefab/UI/Sample_Screen] [--out /tmp/ui-sample.png] [--width 1080]
//             [--height 1920] [--scroll 1] [--frames 3]
//
// The screen file carries its own canvas. --scroll sets the vertical position of every
// scroll list in it (1 top, 0 bottom) before the frame is taken. Exit code 1 when the file
// does not load.
#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/ui/ScrollRect.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
void Usage() {
    std::fprintf(stderr, "usage: ui-sample [--prefab PATH] [--out FILE.png] [--width W] [--height H] [--scroll 0..1] [--frames N]\n");
}
} // namespace

int main(int argc, char** argv) {
    std::string prefab = "Prefab/UI/Sample_Screen";
    std::string out = "/tmp/ui-sample.png";
    float scroll = 1.0f;
    int frames = 3;
    EngineOptions options;
    options.headless = true;
    options.audio = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        std::string v = argv[++i];
        if (a == "--prefab") prefab = v;
        else if (a == "--out") out = v;
        else if (a == "--width") options.renderWidth = std::atoi(v.c_str());
        else if (a == "--height") options.renderHeight = std::atoi(v.c_str());
        else if (a == "--scroll") scroll = static_cast<float>(std::atof(v.c_str()));
        else if (a == "--frames") frames = std::atoi(v.c_str());
        else {
            Usage();
            return 2;
        }
    }
    if (!Engine::Init(options)) return 1;
    GameObject* screen = Prefab::Instantiate(Resources::Load<PrefabAsset>(prefab));
    if (!screen) {
        Log::Errorf("ui-sample: '{}' did not load", prefab);
        Engine::Shutdown();
        return 1;
    }
    Engine::Frame();
    for (ScrollRect* list : screen->GetComponentsInChildren<ScrollRect>()) list->SetVerticalNormalizedPosition(scroll);
    for (int i = 1; i < frames; ++i) Engine::Frame();
    const bool saved = RenderSystem::Instance().SaveScreenshot(out);
    if (saved) Log::Infof("ui-sample: {} -> {}", prefab, out);
    Engine::Shutdown();
    return saved ? 0 : 1;
}

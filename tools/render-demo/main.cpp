// render-demo: draws a stage headless and saves a frame.
//
//   render-demo [--stage Prefab/Stage/Mode_Test/Demo_Render] [--frames 45] [--out demo.png]
//               [--width 1080] [--height 1920] [--size 9.6]
//
// The stage is placed at the origin under a main camera of the given orthographic size at
// z = -10 (stages carry no camera of their own; the scene does). Frames run in
// fixed-frame mode, so particles are always at the same point of their life.
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
void Usage() {
    std::fprintf(stderr, "usage: render-demo [--stage PATH] [--frames N] [--out FILE.png] [--width W] [--height H] [--size S]\n");
}
} // namespace

int main(int argc, char** argv) {
    std::string stage = "Prefab/Stage/Mode_Test/Demo_Render";
    std::string out = "render-demo.png";
    long long frames = 45;
    float size = 9.6f;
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
        if (a == "--stage") stage = v;
        else if (a == "--out") out = v;
        else if (a == "--frames") frames = std::atoll(v.c_str());
        else if (a == "--width") options.renderWidth = std::atoi(v.c_str());
        else if (a == "--height") options.renderHeight = std::atoi(v.c_str());
        else if (a == "--size") size = static_cast<float>(std::atof(v.c_str()));
        else {
            Usage();
            return 2;
        }
    }
    if (frames < 1) frames = 1;
    options.screenshots = {{frames, out}};
    if (!Engine::Init(options)) return 1;

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({0, 0, -10});
    Camera* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = size;
    cam->backgroundColor = Color(0.55f, 0.78f, 0.93f, 1);

    auto prefab = Resources::Load<PrefabAsset>(stage);
    if (!prefab || !Prefab::Instantiate(prefab)) {
        Log::Errorf("render-demo: the stage '{}' did not load", stage);
        Engine::Shutdown();
        return 1;
    }
    Engine::Run(frames);
    Engine::Shutdown();
    return 0;
}

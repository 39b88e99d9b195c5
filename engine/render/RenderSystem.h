#pragma once
// The frame's drawing (phase 6 of the frame, see Scene.h), in this order:
//   1. particle systems advance by Time::deltaTime;
//   2. the whole target is cleared to black;
//   3. each enabled camera, by depth: clear its viewport (SolidColor), draw the renderers
//      on the layers of its culling mask, sorted (Renderer.h), cut to its viewport; then
//      every canvas drawer for that camera;
//   4. the overlay pass: every overlay drawer, once, with no camera (screen-space UI; it
//      runs when there is no camera at all too);
//   5. the physics debug overlay (EngineOptions::physicsDebugDraw, F3 in a window), seen
//      through the main camera;
//   6. the list goes to SDL; headless screenshots of this frame are saved; the window is
//      presented.
//
// Headless, step 6 is lazy: SDL's software rasteriser costs tens of milliseconds a frame at
// the design size, and tests and tools step many frames without looking. The frame's draw
// list is always built; it is rasterised only when a screenshot is due or someone reads
// the pixels (ReadPixels, SaveScreenshot), which then shows exactly the last frame built.
//
// For the UI module: register one drawer per pass kind and draw the canvases there with
// the RenderContext (screen pixels, origin bottom left; see RenderContext.h). A drawer must
// not register or unregister drawers while it runs.
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Camera;
class RenderContext;
class Texture;
struct EngineOptions;

class RenderSystem : public SceneSystem {
public:
    static RenderSystem& Instance();

    using CanvasDrawer = std::function<void(Camera& camera, RenderContext& ctx)>;
    using OverlayDrawer = std::function<void(RenderContext& ctx)>;
    // Called after each camera's renderers, in registration order. Returns a handle.
    int RegisterCanvasDrawer(CanvasDrawer drawer);
    void UnregisterCanvasDrawer(int handle);
    // Called once a frame after every camera, with no camera.
    int RegisterOverlayDrawer(OverlayDrawer drawer);
    void UnregisterOverlayDrawer(int handle);

    bool physicsDebugDraw() const { return physicsDebug_; }
    void SetPhysicsDebugDraw(bool on) { physicsDebug_ = on; }

    // Headless screenshots: frame number (Time::frameCount, 1-based) and PNG path.
    void SetScreenshots(std::vector<std::pair<long long, std::string>> shots) { screenshots_ = std::move(shots); }

    // The frame loop's entry (all steps above).
    void OnRender() override;
    int Order() const override { return 1000; }

    // The steps, for tests and benchmarks.
    void SimulateParticles(float dt);
    void BuildFrame();
    void Submit();     // draws the last built frame to the target (window or headless surface)
    void Present();    // window: shows it; headless: finishes the drawing into the surface

    // The last frame built.
    const DrawList& frame() const { return frame_; }
    struct Stats {
        int cameras = 0;
        int renderersDrawn = 0;
        size_t triangles = 0;
        size_t drawCalls = 0;
    };
    const Stats& stats() const { return stats_; }

    // The drawn target as RGBA bytes (rows from the top). False when nothing is open.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool SaveScreenshot(const std::string& path);

private:
    RenderSystem() = default;
    void DrawCamera(Camera& cam, int width, int height);
    void DrawPhysicsDebug(int width, int height);
    void PollDebugKey();
    void SnapUprightQuads();

    DrawList frame_;
    std::vector<RenderVertex> snapped_;
    std::vector<int> snappedIndices_;
    // Headless, between building a frame and rasterising it: the frame's textures are held
    // so that objects destroyed at the end of the frame cannot free them first.
    bool pendingSubmit_ = false;
    std::vector<std::shared_ptr<const Texture>> retained_;
    Stats stats_;
    std::vector<std::pair<int, CanvasDrawer>> canvasDrawers_;
    std::vector<std::pair<int, OverlayDrawer>> overlayDrawers_;
    int nextHandle_ = 1;
    bool physicsDebug_ = false;
    bool f3Down_ = false;
    bool reportedSubmitError_ = false;
    std::vector<std::pair<long long, std::string>> screenshots_;
};

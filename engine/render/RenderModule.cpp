/*
 * Opens and closes the SDL window or headless surface together with its renderer, registers the
 * render types and resource loaders, and puts the RenderSystem into the current scene. One Device
 * record holds the SDL objects: Init fills it through OpenHeadless or OpenWindow, CloseDevice
 * empties it, and the RenderDevice functions let the rest of the module read it. Init may be
 * called again while a device is open; it then detaches the system and closes the old device
 * before opening the new one.
 */
#include "engine/render/RenderModule.h"

#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Application.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>

namespace {
// A headless run sets target and targetMemory and leaves window null; a windowed run does the
// reverse. Both have a renderer.
struct Device {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;
    void* targetMemory = nullptr; // the headless frame's pixels (target does not own them)
    bool headless = false;
    bool software = false;
    // Set by Init once the renderer exists and cleared by CloseDevice; a repeated Init goes by it
    // to know there is something to tear down.
    bool open = false;
    // True only when Init itself started SDL's video subsystem, so Shutdown does not quit one that
    // was already running.
    bool videoStarted = false;
    // Survives CloseDevice, so a reopened device gets a new number instead of starting over.
    unsigned generation = 0;
};

// Never freed: textures held by statics are destroyed at exit and still ask about it.
Device& Dev() {
    static auto* d = new Device();
    return *d;
}

// Asks for the size in drawing pixels: the headless surface first, then the renderer's output, and
// the window's own size only if the renderer cannot tell. The branch with the empty body has
// already filled w and h in its condition. On a high-density display a window 540 wide may have an
// output 1080 wide.
void UpdateScreenSize() {
    Device& d = Dev();
    int w = 0, h = 0;
    if (d.target) {
        w = d.target->w;
        h = d.target->h;
    } else if (d.renderer && SDL_GetRendererOutputSize(d.renderer, &w, &h) == 0) {
    } else if (d.window) {
        SDL_GetWindowSize(d.window, &w, &h);
    }
    // When no size was obtained, Screen keeps the one it had.
    if (w > 0 && h > 0) Screen::SetSize(w, h);
}

// The order matters: the renderer goes before the window or surface it draws into, and
// targetMemory goes last because the surface uses those pixels without owning them. The null
// checks and resets let this run on a half-opened device, or twice in a row.
void CloseDevice() {
    Device& d = Dev();
    if (d.renderer) SDL_DestroyRenderer(d.renderer);
    if (d.window) SDL_DestroyWindow(d.window);
    if (d.target) SDL_FreeSurface(d.target);
    std::free(d.targetMemory);
    d.renderer = nullptr;
    d.window = nullptr;
    d.target = nullptr;
    d.targetMemory = nullptr;
    d.open = false;
}

bool OpenHeadless(const EngineOptions& o) {
    Device& d = Dev();
    // Each side falls back on its own, so a width of 720 with no height gives 720 x 1920.
    int w = o.renderWidth > 0 ? o.renderWidth : 1080, h = o.renderHeight > 0 ? o.renderHeight : 1920;
    // Zeroed memory straight from the system, which SDL's surface would clear again: a run
    // that never draws its frame (most headless runs, and the start) never touches its
    // 8 MB. Aligned as SDL aligns its own surfaces, for the blitters' vector loads.
    constexpr size_t kAlign = 64;
    const size_t pitch = static_cast<size_t>(w) * 4;
    d.targetMemory = std::calloc(pitch * static_cast<size_t>(h) + kAlign, 1);
    if (d.targetMemory) {
        // Rounds up to the next multiple of 64, for which the extra kAlign bytes were allocated:
        // 4112 + 63 = 4175, and clearing the low six bits gives 4160. The surface may thus start
        // past the block's beginning, so targetMemory must be kept as the pointer to free.
        const auto at = (reinterpret_cast<std::uintptr_t>(d.targetMemory) + kAlign - 1) & ~static_cast<std::uintptr_t>(kAlign - 1);
        d.target = SDL_CreateRGBSurfaceWithFormatFrom(reinterpret_cast<void*>(at), w, h, 32, static_cast<int>(pitch), SDL_PIXELFORMAT_RGBA32);
    }
    if (!d.target) {
        // If the allocation failed, SDL was never asked for a surface and its error text would
        // belong to something else.
        Log::Errorf("Render: cannot make the {} x {} headless frame: {}", w, h, d.targetMemory ? SDL_GetError() : "out of memory");
        std::free(d.targetMemory);
        d.targetMemory = nullptr;
        return false;
    }
    d.renderer = SDL_CreateSoftwareRenderer(d.target);
    if (!d.renderer) {
        Log::Errorf("Render: the software renderer cannot start: {}", SDL_GetError());
        CloseDevice();
        return false;
    }
    return true;
}

bool OpenWindow(const EngineOptions& o) {
    Device& d = Dev();
    int w = o.windowWidth > 0 ? o.windowWidth : 540, h = o.windowHeight > 0 ? o.windowHeight : 960;
    d.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d.window) {
        Log::Errorf("Render: cannot open a {} x {} window: {}", w, h, SDL_GetError());
        // Nothing has been created yet, so there is nothing to close, unlike the renderer failure
        // below.
        return false;
    }
    // Acceleration is tried first, then software. Init reads back from the renderer's flags which
    // kind it got.
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED);
    if (!d.renderer) {
        Log::Warningf("Render: no accelerated renderer ({}); drawing in software", SDL_GetError());
        d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!d.renderer) {
        Log::Errorf("Render: no renderer for the window: {}", SDL_GetError());
        CloseDevice();
        return false;
    }
    if (SDL_RendererInfo info{}; SDL_GetRendererInfo(d.renderer, &info) == 0) Log::Infof("Render: {} renderer", info.name ? info.name : "unknown");
    return true;
}
} // namespace

namespace RenderDevice {
SDL_Renderer* renderer() { return Dev().renderer; }
SDL_Window* window() { return Dev().window; }
SDL_Surface* target() { return Dev().target; }
bool headless() { return Dev().headless; }
bool software() { return Dev().software; }
unsigned generation() { return Dev().generation; }
} // namespace RenderDevice

namespace RenderModule {

void RegisterTypes() {
    auto& r = TypeRegistry::Get();
    // The numbers are written out because they need not follow the position in the list: the shape
    // types below use 0, 4 and 10.
    r.AddEnum<SpriteDrawMode>("SpriteDrawMode", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}});
    r.AddEnum<CameraClearFlags>("CameraClearFlags", {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});
    r.AddEnum<ParticleSystemSimulationSpace>("ParticleSystemSimulationSpace", {{"Local", 0}, {"World", 1}});
    r.AddEnum<ParticleSystemShapeType>("ParticleSystemShapeType", {{"Sphere", 0}, {"Cone", 4}, {"Circle", 10}});
    r.AddEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                         {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                                         {"LowerRight", 8}});
    r.AddEnum<TextAlignment>("TextAlignment", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    r.AddEnum<FontStyle>("FontStyle", {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
    r.AddEnum<FilterMode>("FilterMode", {{"Point", 0}, {"Bilinear", 1}, {"Trilinear", 2}});

    r.Add<Renderer>("Renderer", &Renderer::Reflect).Base<Behaviour>();
    r.Add<SpriteRenderer>("SpriteRenderer", &SpriteRenderer::Reflect).Base<Renderer>();
    r.Add<MeshFilter>("MeshFilter", &MeshFilter::Reflect);
    r.Add<MeshRenderer>("MeshRenderer", &MeshRenderer::Reflect).Base<Renderer>();
    r.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer", &SkinnedMeshRenderer::Reflect).Base<Renderer>();
    r.Add<LineRenderer>("LineRenderer", &LineRenderer::Reflect).Base<Renderer>();
    r.Add<ParticleSystem>("ParticleSystem", &ParticleSystem::Reflect).Base<Renderer>();
    r.Add<TextMesh>("TextMesh", &TextMesh::Reflect).Base<Renderer>();
    r.Add<Camera>("Camera", &Camera::Reflect).Base<Behaviour>();
    r.Add<SortingGroup>("SortingGroup", &SortingGroup::Reflect).Base<Behaviour>();

    // Both .png and .json are registered for two types each, so an extension alone does not
    // identify a loader; the type goes with it.
    Resources::RegisterLoader<Texture>({".png"}, [](const std::string& file, const std::string& path) {
        return Texture::LoadFile(file, path);
    });
    Resources::RegisterLoader<Sprite>({".png"}, [](const std::string&, const std::string& path) { return Sprite::LoadResource(path); });
    Resources::RegisterLoader<Material>({".json"}, &Material::LoadResource);
    Resources::RegisterLoader<Mesh>({".json"}, &Mesh::LoadResource);
    Resources::RegisterLoader<Font>({".ttf", ".ttc", ".otf"},
                                    [](const std::string& file, const std::string&) { return Font::Load(file, 0); });
}

bool Init(const EngineOptions& options) {
    Device& d = Dev();
    if (d.open) {
        // The system leaves the scene before its renderer is destroyed, and is added again at the
        // end of Init.
        Scene::Current().RemoveSystem(&RenderSystem::Instance());
        CloseDevice();
    }
    d.headless = options.headless;
    // Headless runs never touch a display, whatever the environment says.
    if (options.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // SDL reads the driver hint when video starts, so the hint has to be set before this and does
    // nothing if video is already running.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (!options.headless) {
                Log::Errorf("Render: the display cannot be opened: {}", SDL_GetError());
                return false;
            }
            // The software renderer needs no video driver; only events would be missing.
            Log::Warningf("Render: SDL video (dummy driver) did not start: {}", SDL_GetError());
        } else {
            d.videoStarted = true;
        }
    }
    IMG_Init(IMG_INIT_PNG);
    bool ok = options.headless ? OpenHeadless(options) : OpenWindow(options);
    // A failed opening returns before open is set and before the system joins the scene.
    // videoStarted keeps its value, so Shutdown can still quit the video subsystem.
    if (!ok) return false;
    // Addresses go to the system's browser (Application::OpenURL checks them first).
    if (!options.headless)
        Application::openURLHandler = [](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0) Log::Warningf("Render: the address could not be opened: {}", SDL_GetError());
        };
    SDL_RendererInfo info{};
    // If the renderer cannot be queried, it counts as not software.
    d.software = SDL_GetRendererInfo(d.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Raised only after a renderer was made, so the first one is generation 1 and 0 means there
    // has been none.
    ++d.generation;
    d.open = true;
    UpdateScreenSize();
    // Both sides must be positive for a safe area to count. Otherwise an empty rectangle is
    // passed, which also replaces one set by an earlier Init.
    bool safe = options.safeW > 0 && options.safeH > 0;
    Screen::SetSafeArea(safe ? Rect{static_cast<float>(options.safeX), static_cast<float>(options.safeY), static_cast<float>(options.safeW),
                                    static_cast<float>(options.safeH)}
                             : Rect{0, 0, 0, 0});
    RenderSystem& rs = RenderSystem::Instance();
    rs.SetScreenshots(options.screenshots);
    rs.SetPhysicsDebugDraw(options.physicsDebugDraw);
    // Comes last, when the renderer, the screen size and the system's options are all in place.
    Scene::Current().AddSystem(&rs);
    return true;
}

// Works backwards through Init: the system leaves the scene, the text cache is cleared while the
// renderer still exists, the device closes, and the video subsystem goes last because the window
// depends on it.
void Shutdown() {
    Device& d = Dev();
    Scene::Current().RemoveSystem(&RenderSystem::Instance());
    TextRasterizer::ClearCache();
    CloseDevice();
    if (d.videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        d.videoStarted = false;
    }
}

// The arguments are ignored and the size is asked for afresh, since window units and drawing
// pixels can differ.
void OnWindowResized(int, int) { UpdateScreenSize(); }

bool IsOpen() { return Dev().open; }
bool IsHeadless() { return Dev().headless; }

} // namespace RenderModule

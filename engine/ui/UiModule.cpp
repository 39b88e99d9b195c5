/*
 * Connects the ui code to the rest of the engine: it enters the ui enums and components in the
 * type registry, joins the event system to the scene and hands two drawing callbacks to the render
 * system. Init stores the ids returned for those callbacks in two file-level variables, and
 * Shutdown uses them to take the callbacks out again. Once registered, the callbacks carry control
 * from the render system to UiRenderer, one with a camera and one without. RegisterTypes touches
 * neither the ids nor the event system, so it does not depend on Init having run.
 */
#include "engine/ui/UiModule.h"

#include "engine/render/RenderSystem.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {
// Zero means not registered. Init tests for it before registering, and Shutdown puts it back so
// that a later Init registers afresh.
int g_canvasDrawer = 0;
int g_overlayDrawer = 0;
} // namespace

namespace UiModule {

// Each enum entry ties a name to an explicit number, which has to match the value of the C++
// enumerator it stands for. Components name their direct base, and bases registered here come
// before the types derived from them; keep that order when adding one. Transform and Behaviour are
// used as bases but are not added here.
void RegisterTypes() {
    auto& r = TypeRegistry::Get();
    r.AddEnum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}});
    r.AddEnum<CanvasScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    r.AddEnum<CanvasScreenMatchMode>("CanvasScreenMatchMode", {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
    r.AddEnum<ImageType>("ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    // The numbers are values, not positions: Radial360 is third in the list but has the value 4,
    // and 2 and 3 have no name here.
    r.AddEnum<FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 4}});
    r.AddEnum<HorizontalWrapMode>("HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}});
    r.AddEnum<VerticalWrapMode>("VerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}});
    r.AddEnum<SelectableTransition>("SelectableTransition", {{"None", 0}, {"ColorTint", 1}});
    r.AddEnum<SliderDirection>("SliderDirection", {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    r.AddEnum<MovementType>("MovementType", {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
    r.AddEnum<GridCorner>("GridCorner", {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
    r.AddEnum<GridAxis>("GridAxis", {{"Horizontal", 0}, {"Vertical", 1}});
    r.AddEnum<GridConstraint>("GridConstraint", {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
    r.AddEnum<FitMode>("FitMode", {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
    r.AddEnum<AxisOptions>("AxisOptions", {{"Both", 0}, {"Horizontal", 1}, {"Vertical", 2}});

    r.Add<RectTransform>("RectTransform", &RectTransform::Reflect).Base<Transform>();
    r.Add<Canvas>("Canvas", &Canvas::Reflect).Base<Behaviour>();
    r.Add<CanvasScaler>("CanvasScaler", &CanvasScaler::Reflect).Base<Behaviour>();
    r.Add<CanvasGroup>("CanvasGroup", &CanvasGroup::Reflect).Base<Behaviour>();
    r.Add<Graphic>("Graphic", &Graphic::Reflect).Base<Behaviour>();
    r.Add<Image>("Image", &Image::Reflect).Base<Graphic>();
    r.Add<Text>("Text", &Text::Reflect).Base<Graphic>();
    r.Add<RectMask2D>("RectMask2D", &RectMask2D::Reflect).Base<Behaviour>();
    r.Add<Selectable>("Selectable", &Selectable::Reflect).Base<Behaviour>();
    r.Add<Button>("Button", &Button::Reflect).Base<Selectable>();
    r.Add<Toggle>("Toggle", &Toggle::Reflect).Base<Selectable>();
    r.Add<Slider>("Slider", &Slider::Reflect).Base<Selectable>();
    r.Add<ScrollRect>("ScrollRect", &ScrollRect::Reflect).Base<Behaviour>();
    r.Add<ScaleToFit>("ScaleToFit", &ScaleToFit::Reflect).Base<Behaviour>();
    r.Add<LayoutElement>("LayoutElement", &LayoutElement::Reflect).Base<Behaviour>();
    r.Add<LayoutGroup>("LayoutGroup", &LayoutGroup::Reflect).Base<Behaviour>();
    r.Add<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup", &HorizontalOrVerticalLayoutGroup::Reflect)
        .Base<LayoutGroup>();
    // The row and column groups pass no Reflect function of their own. They rest on the one
    // registered for their shared base; the column group's own class adds just a constructor that
    // passes true to that base.
    r.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
    r.Add<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
    r.Add<GridLayoutGroup>("GridLayoutGroup", &GridLayoutGroup::Reflect).Base<LayoutGroup>();
    r.Add<ContentSizeFitter>("ContentSizeFitter", &ContentSizeFitter::Reflect).Base<Behaviour>();
    r.Add<SafeArea>("SafeArea", &SafeArea::Reflect).Base<Behaviour>();
    r.Add<Joystick>("Joystick", &Joystick::Reflect).Base<Behaviour>();
}

// The options are not read and the result is true on every path.
bool Init(const EngineOptions&) {
    EventSystem::EnsureRegistered();
    RenderSystem& rs = RenderSystem::Instance();
    // The id guards keep a repeated Init from registering a second callback and overwriting the
    // first id, which Shutdown would then have no means of removing.
    if (!g_canvasDrawer) g_canvasDrawer = rs.RegisterCanvasDrawer([](Camera& cam, RenderContext& ctx) { UiRenderer::DrawForCamera(cam, ctx); });
    if (!g_overlayDrawer) g_overlayDrawer = rs.RegisterOverlayDrawer([](RenderContext& ctx) { UiRenderer::DrawOverlays(ctx); });
    return true;
}

// The drawers go first, each if its id is set, so a second call skips them. The event system is
// reset while it is still part of the scene and then removed from it; Init's EnsureRegistered is
// the counterpart of that removal.
void Shutdown() {
    RenderSystem& rs = RenderSystem::Instance();
    if (g_canvasDrawer) rs.UnregisterCanvasDrawer(g_canvasDrawer);
    if (g_overlayDrawer) rs.UnregisterOverlayDrawer(g_overlayDrawer);
    g_canvasDrawer = g_overlayDrawer = 0;
    EventSystem::current()->Reset();
    Scene::Current().RemoveSystem(EventSystem::current());
}

void Reset() { EventSystem::current()->Reset(); }

} // namespace UiModule

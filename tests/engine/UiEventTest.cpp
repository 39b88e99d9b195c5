// Pointer events through the event system: what a tap reaches, when it is a click, and how a
// drag on a scroll list moves it instead of clicking the cell it started on.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <string>

namespace {

// Tests on this fixture build widgets in an emptied scene, inject touches as screen pixels and run
// frames so the event system handles them, then check what the widgets report. UiScrollList
// follows the same pattern on one list of 30 cells, where a touch can turn into scrolling.
// Injected input shows its effect after a frame has run, so each touch step is followed by
// Frames(), directly or inside Tap and Drag.
class UiEvents : public UiFixture {};

TEST_F(UiEvents, APopupOverAButtonBlocksIt) {
    struct Case {
        const char* name;
        bool ownCanvas;       // the popup sits on a second canvas sorted above
        bool blocksRaycasts;  // through a CanvasGroup on the popup
        int clicksWhileOpen;
    };
    const Case cases[] = {
        {"same canvas, later sibling", false, true, 0},
        {"canvas sorted above", true, true, 0},
        {"group that lets rays through", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases build the same objects again, so the previous ones go first. A leftover button
        // would sit at the same point, and its listener holds the address of a counter that ended
        // with its iteration.
        Scene::Current().Clear();
        Canvas* canvas = MakeCanvas("Canvas");
        int clicks = 0;
        Button* button = MakeButton("Play", canvas->transform(), {0, 0}, {300, 120}, &clicks);
        // On the shared canvas the popup is created after the button and so comes later among the
        // siblings; on its own canvas, sorting order 10 beats the button canvas's 0.
        Transform* popupParent = c.ownCanvas ? MakeCanvas("PopupCanvas", 10)->transform() : canvas->transform();
        // The popup's dimmed backdrop covers the whole screen.
        Image* backdrop = MakeRect("Popup", popupParent, {0, 0}, {0, 0}, Vector2(0), Vector2(1))->gameObject()->AddComponent<Image>();
        backdrop->color = Color(0, 0, 0, 0.5f);
        if (!c.blocksRaycasts) backdrop->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        Frames();

        const Vector2 p = ScreenOf(static_cast<RectTransform*>(button->transform()));
        Tap(p);
        EXPECT_EQ(clicks, c.clicksWhileOpen);
        // A missing click alone would not tell what took the ray, so the topmost object is
        // compared too.
        EXPECT_EQ(EventSystem::current()->RaycastTop(p) == backdrop->gameObject(), c.blocksRaycasts);

        // Closing the popup adds one click in each case: 0 becomes 1 where it blocked, and 1
        // becomes 2 where it let rays through.
        backdrop->gameObject()->SetActive(false);
        Tap(p);
        EXPECT_EQ(clicks, c.clicksWhileOpen + 1) << "the closed popup no longer blocks";
    }
}

TEST_F(UiEvents, ATapClicksOnlyWhenDownAndUpLandOnTheSameButton) {
    Canvas* canvas = MakeCanvas();
    // Fills the 1080 x 1920 canvas, so a touch beside the buttons still hits an object, just not
    // one that clicks.
    MakeImage("Background", canvas->transform(), {0, 0}, {1080, 1920}, Color(0.2f, 0.2f, 0.2f));
    int a = 0, b = 0;
    Button* ba = MakeButton("A", canvas->transform(), {-250, 0}, {300, 120}, &a);
    Button* bb = MakeButton("B", canvas->transform(), {250, 0}, {300, 120}, &b);
    // A label over the button takes the ray and passes the events up to it.
    Text* label = MakeRect("Label", ba->transform(), {0, 0}, {200, 60})->gameObject()->AddComponent<Text>();
    label->text = "A";
    Frames();
    const Vector2 pa = ScreenOf(static_cast<RectTransform*>(ba->transform()));
    const Vector2 pb = ScreenOf(static_cast<RectTransform*>(bb->transform()));
    // The buttons are 120 high around y = 960, which leaves only the background at y = 1700.
    const Vector2 empty(540, 1700);

    struct Case {
        const char* name;
        Vector2 down, up;
        int a, b;
    };
    const Case cases[] = {
        {"down and up on A", pa, pa, 1, 0},
        {"down and up on A, a few pixels apart", pa, pa + Vector2(6, -4), 1, 0},
        {"down on A, up on B", pa, pb, 0, 0},
        {"down on A, up on the background", pa, empty, 0, 0},
        {"down on the background, up on A", empty, pa, 0, 0},
        {"down and up on B", pb, pb, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same two buttons serve all the cases, so the counters have to be zeroed each time.
        a = b = 0;
        // When the points differ, Tap moves the finger in a frame of its own before lifting it, so
        // the release comes after the finger has already left the first point.
        Tap(c.down, c.up);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }

    a = 0;
    ba->interactable = false;
    Tap(pa);
    EXPECT_EQ(a, 0) << "a button that is not interactable does not click";
    // Switched back on so that the group added next is the only thing that can stop the click.
    ba->interactable = true;
    ba->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap(pa);
    EXPECT_EQ(a, 0) << "nor one under a group that is not interactable";
}

TEST_F(UiEvents, ButtonsTintWhilePressedAndWhenDisabled) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton("B", canvas->transform(), {0, 0}, {300, 120}, &clicks);
    b->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    b->colors.disabledColor = Color(0.3f, 0.3f, 0.3f, 0.5f);
    Frames();
    Graphic* g = b->targetGraphic.get();
    const Vector2 p = ScreenOf(b->rectTransform());
    // Down and up are injected separately here because the pressed tint has to be read while the
    // finger is still held; Tap would already have lifted it.
    Input::InjectTouchDown(0, p);
    Frames();
    EXPECT_TRUE(b->IsPressed());
    // One frame after the touch the tint must equal the pressed colour exactly, so a gradual fade
    // would fail here.
    EXPECT_EQ(g->tint(), b->colors.pressedColor);
    Input::InjectTouchUp(0, p);
    Frames();
    EXPECT_EQ(g->tint(), b->colors.normalColor);
    b->interactable = false;
    Frames();
    EXPECT_EQ(g->tint(), b->colors.disabledColor);
}

TEST_F(UiEvents, InactiveAndDisabledGraphicsDoNotTakeThePointer) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton("B", canvas->transform(), {0, 0}, {300, 120}, &clicks);
    // Created after the button and larger than it (400 x 400 over 300 x 120), so it covers the
    // button completely.
    Image* cover = MakeImage("Cover", canvas->transform(), {0, 0}, {400, 400});
    Frames();
    const Vector2 p = ScreenOf(b->rectTransform());
    EXPECT_EQ(EventSystem::current()->RaycastTop(p), cover->gameObject());
    // No frame runs between these changes and the raycasts: a disabled graphic has to drop out of
    // the very next query.
    cover->SetEnabled(false);
    EXPECT_EQ(EventSystem::current()->RaycastTop(p), b->gameObject());
    // Enabled again, so that raycastTarget alone decides the next result.
    cover->SetEnabled(true);
    cover->raycastTarget = false;
    EXPECT_EQ(EventSystem::current()->RaycastTop(p), b->gameObject());
    canvas->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::current()->RaycastTop(p), nullptr);
}

TEST_F(UiEvents, IsPointerOverGameObjectFollowsTheFinger) {
    Canvas* canvas = MakeCanvas();
    Button* b = MakeButton("B", canvas->transform(), {0, 0}, {300, 120}, nullptr);
    Frames();
    Input::InjectTouchDown(0, ScreenOf(b->rectTransform()));
    Frames();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    // The button spans 390..690 by 900..1020 on screen and the canvas has no background, so at
    // (50, 50) the finger is over nothing although it is still down.
    Input::InjectTouchMove(0, {50, 50});
    Frames();
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(3)) << "no such finger";
    Input::InjectTouchUp(0, {50, 50});
    Frames();
}

TEST_F(UiEvents, ACameraCanvasHiddenByTheCullingMaskNeitherDrawsNorTakesTaps) {
    GameObject* camGo = GameObject::Create("UICamera");
    camGo->transform()->SetPosition({0, 0, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    // The fixture puts the canvas and the button on layer 5, and this mask has to include that
    // layer for the first half of the test to see them.
    cam->cullingMask = Layers::Mask(Layers::UI);
    Canvas* canvas = MakeCanvas();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 5;
    int clicks = 0;
    Button* b = MakeButton("B", canvas->transform(), {0, 0}, {300, 120}, &clicks);
    // The canvas was made as an overlay and switched to the camera afterwards; this frame runs
    // with the new mode before any screen point is computed.
    Frames();
    const Vector2 p = ScreenOf(b->rectTransform());
    EXPECT_NEAR(p.x, 540, 0.5f);
    EXPECT_NEAR(p.y, 960, 0.5f);
    Tap(p);
    EXPECT_EQ(clicks, 1);
    // Taken from the last frame of the tap while the canvas is visible, as the figure the hidden
    // canvas must stay below.
    const size_t trianglesShown = RenderSystem::Instance().frame().TriangleCount();

    cam->cullingMask = Layers::Mask(Layers::Volumes); // the debug switch that hides the overlay
    Tap(p);
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(RenderSystem::Instance().frame().TriangleCount(), trianglesShown);
}

// ---- the scroll list ----------------------------------------------------------------------

class UiScrollList : public UiFixture {
protected:
    static constexpr int kCells = 30;
    // Cells repeat every 110 units, so cell k starts at k * 110 below the content's top.
    static constexpr float kCellHeight = 100, kSpacing = 10;
    static constexpr float kViewHeight = 800;

    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = MakeCanvas();
        RectTransform* view = MakeRect("List", canvas->transform(), {0, 0}, {600, kViewHeight});
        view->gameObject()->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.1f);
        view->gameObject()->AddComponent<RectMask2D>();
        list = view->gameObject()->AddComponent<ScrollRect>();
        list->horizontal = false;
        // Anchored to the view's top edge across its full width, and with the pivot on its own top
        // edge below. An anchored y of 0 therefore shows the first cell, and y grows as the list
        // scrolls towards the last.
        content = MakeRect("Content", view, {0, 0}, {0, 0}, Vector2(0, 1), Vector2(1, 1));
        content->SetPivot({0.5f, 1});
        auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        layout->spacing = kSpacing;
        // The layout replaces the cells' own width of 100 with the list's 600.
        layout->childControlWidth = true;
        layout->childForceExpandWidth = true;
        // Makes the content as tall as the stacked cells, 3290 units; the scroll range follows
        // from this height.
        content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        list->content = content;
        list->viewport = view;
        for (int i = 0; i < kCells; ++i) {
            std::string name = "Cell_" + std::to_string(i);
            Button* b = MakeButton(name.c_str(), content, {0, 0}, {100, kCellHeight}, nullptr);
            // The index is captured by value, so each cell reports its own number; it equals the
            // cell's place in `cells`.
            b->onClick.AddListener([this, i] { clicked.push_back(i); });
            cells.push_back(b);
        }
        // Lets layout settle, so the tests start with the cells stacked and the list at the top.
        Frames();
    }

    float ContentY() const { return content->anchoredPosition().y; }
    // Content height less view height: 30 * 100 + 29 * 10 - 800 = 2490, the ContentY at which the
    // last cell touches the view's bottom.
    float MaxScroll() const { return kCells * kCellHeight + (kCells - 1) * kSpacing - kViewHeight; }
    // Lies 400 below the view's top, which is on cell 3 (330..430) while the list is at the top,
    // so drags from here begin on a button.
    Vector2 ViewCentre() const { return {540, 960}; }

    ScrollRect* list = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> cells;
    // Indices of clicked cells, in the order of the clicks.
    std::vector<int> clicked;
};

TEST_F(UiScrollList, CellsAreStackedAndATapClicksTheCellUnderIt) {
    EXPECT_FLOAT_EQ(content->size().y, kCells * kCellHeight + (kCells - 1) * kSpacing);
    EXPECT_FLOAT_EQ(cells[0]->rectTransform()->size().x, 600) << "cells take the list's width";
    // The viewport's top is at y = 960 + 400; cell 2 spans 220..320 below it.
    Tap({540, 960 + 400 - 270});
    // An assertion that ends the test, because the next line reads the first element.
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], 2);
    // Cells scrolled out of the view are cut away: a tap below the list reaches no cell.
    Tap({540, 960 - 400 - 50});
    // The point is 850 units down the content, where cell 7 (770..870) would take the tap if the
    // view did not end at 800.
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(UiScrollList, ADragMovesTheListAndDoesNotClickTheCellItStartedOn) {
    const float before = ContentY();
    Drag(ViewCentre(), ViewCentre() + Vector2(0, 300), 10);
    EXPECT_TRUE(clicked.empty()) << "the drag began on cell " << (clicked.empty() ? -1 : clicked[0]);
    // An upward drag raises ContentY. The content may trail the finger by less than 50 units, for
    // instance while the movement is not yet counted as a drag, but it must not run ahead of it.
    EXPECT_GT(ContentY() - before, 250.0f);
    EXPECT_LE(ContentY() - before, 300.0f);
    for (Button* b : cells) EXPECT_FALSE(b->IsPressed()) << "the drag released the press";
}

TEST_F(UiScrollList, AFlungListCoastsSlowerAndSlowerThenStops) {
    Drag(ViewCentre(), ViewCentre() + Vector2(0, 200), 10);
    const float atRelease = ContentY();
    ASSERT_GT(list->velocity().y, 100.0f);
    // The huge first step lets the first comparison pass, as there is no earlier frame to compare
    // with.
    float last = atRelease, lastStep = 1e9f;
    for (int i = 0; i < 30; ++i) {
        Frames();
        const float step = ContentY() - last;
        EXPECT_GT(step, 0.0f) << "frame " << i;
        // The small tolerance absorbs float rounding, since each step is the difference of two
        // much larger positions.
        EXPECT_LE(step, lastStep + 1e-3f) << "slowing down, frame " << i;
        lastStep = step;
        last = ContentY();
    }
    int frames = 0;
    // Rest means a velocity of exactly zero, not just a small one. The cap of 600 frames, ten
    // seconds, turns a list that never settles into a failure instead of a hang.
    while (list->velocity() != Vector2(0) && frames < 600) {
        Frames();
        ++frames;
    }
    EXPECT_LT(frames, 600) << "the list came to rest";
    EXPECT_GT(ContentY(), atRelease + 200.0f);
    // Stopping short of the end shows that the slowdown halted the list and not the bound.
    EXPECT_LT(ContentY(), MaxScroll());

    // Without inertia it stops where the finger left it.
    list->inertia = false;
    const float start = ContentY();
    Drag(ViewCentre(), ViewCentre() + Vector2(0, 200), 10);
    const float stopped = ContentY();
    Frames(10);
    // Drag has already lifted the finger, so any movement in these ten frames would be leftover
    // inertia.
    EXPECT_FLOAT_EQ(ContentY(), stopped);
    EXPECT_GT(stopped, start + 150.0f);
}

TEST_F(UiScrollList, ClampedStaysInBoundsAndElasticSpringsBack) {
    struct Case {
        MovementType type;
        Vector2 pull; // finger movement from the centre
        float bound;  // the content position at the nearest end
    };
    const Case cases[] = {
        {MovementType::Clamped, {0, -300}, 0},       // pulling the top down
        {MovementType::Clamped, {0, 300}, -1},       // pushing past the bottom (from the bottom end)
        {MovementType::Elastic, {0, -300}, 0},
        {MovementType::Elastic, {0, 300}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type == MovementType::Clamped ? "clamped" : "elastic") + (c.pull.y < 0 ? " top" : " bottom"));
        list->movementType = c.type;
        // A bound of -1 marks the bottom end and becomes MaxScroll(), 2490; 0 is already the
        // position of the top.
        const float bound = c.bound < 0 ? MaxScroll() : c.bound;
        // The normalized position runs against ContentY: 1 is the top, where ContentY is 0, and 0
        // is the bottom.
        list->SetVerticalNormalizedPosition(c.bound < 0 ? 0.0f : 1.0f);
        Frames();
        EXPECT_NEAR(ContentY(), bound, 0.01f);
        float furthest = 0;
        Input::InjectTouchDown(0, ViewCentre());
        Frames();
        // Moves the finger by hand, 30 pixels a frame, because Drag would hide the positions in
        // between, and the greatest overshoot has to be caught while the finger is down.
        for (int i = 1; i <= 10; ++i) {
            Input::InjectTouchMove(0, ViewCentre() + c.pull * (static_cast<float>(i) / 10.0f));
            Frames();
            furthest = std::max(furthest, std::fabs(ContentY() - bound));
        }
        Input::InjectTouchUp(0, ViewCentre() + c.pull);
        Frames();
        if (c.type == MovementType::Clamped) {
            EXPECT_LT(furthest, 0.01f);
        } else {
            // The finger travels 300, so the overshoot must be clearly visible yet smaller than
            // the pull.
            EXPECT_GT(furthest, 30.0f) << "pulled past the end";
            EXPECT_LT(furthest, 290.0f) << "with resistance";
            // One second for the spring to return; the next case reuses this list.
            Frames(60);
            EXPECT_NEAR(ContentY(), bound, 1.0f) << "and back";
        }
        // At rest inside the bounds (the spring's last creep is a small fraction of a pixel).
        for (int i = 0; i < 30; ++i) {
            Frames();
            EXPECT_GE(ContentY(), -0.05f);
            EXPECT_LE(ContentY(), MaxScroll() + 0.05f);
        }
    }
    EXPECT_TRUE(clicked.empty());
}

TEST_F(UiScrollList, NormalizedPositionRunsFromTopToBottom) {
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1.0f, 1e-4f);
    list->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentY(), MaxScroll(), 0.01f);
    list->SetVerticalNormalizedPosition(0.5f);
    // Halfway is 2490 / 2 = 1245.
    EXPECT_NEAR(ContentY(), MaxScroll() * 0.5f, 0.01f);
    EXPECT_NEAR(list->normalizedPosition().y, 0.5f, 1e-4f);
}

// A widget that counts the frames it was drawn in.
class DrawProbe : public Graphic {
public:
    int draws = 0;
    // Adds no geometry; only the call matters.
    void Draw(UiDrawContext&) override { ++draws; }
};

TEST_F(UiScrollList, CellsFarOutsideTheViewAreNotDrawn) {
    std::vector<DrawProbe*> probes;
    for (Button* b : cells)
        probes.push_back(MakeRect("Probe", b->transform(), {0, 0}, {0, 0}, Vector2(0), Vector2(1))->gameObject()->AddComponent<DrawProbe>());
    // Halfway down, the view shows content units 1245 .. 2045 below the top; cell k spans
    // k * 110 .. k * 110 + 100.
    list->SetVerticalNormalizedPosition(0.5f);
    // The run without culling shows that the mask by itself does not skip a cell's Draw, so the
    // zeros in the first run come from cullContent.
    for (const bool cull : {true, false}) {
        SCOPED_TRACE(cull ? "culling" : "no culling");
        list->cullContent = cull;
        // This frame takes up the new flag; the counters are then cleared so that exactly one
        // frame is counted.
        Frames();
        for (DrawProbe* p : probes) p->draws = 0;
        Frames();
        for (int k = 0; k < kCells; ++k) {
            const float top = static_cast<float>(k) * (kCellHeight + kSpacing), bottom = top + kCellHeight;
            // Overlap of the cell with the view widened by cullMargin at both ends. Cell 10
            // (1100..1200) ends 45 units above the view and cell 19 starts 45 below it, so both
            // count as near only with a margin above 45.
            const bool nearView = bottom > 1245 - list->cullMargin && top < 2045 + list->cullMargin;
            // Reads as (nearView || !cull) ? 1 : 0.
            EXPECT_EQ(probes[static_cast<size_t>(k)]->draws, nearView || !cull ? 1 : 0) << "cell " << k;
        }
    }
    // A disabled list draws its cells as any other objects again.
    list->cullContent = true;
    list->SetEnabled(false);
    for (DrawProbe* p : probes) p->draws = 0;
    Frames();
    for (DrawProbe* p : probes) EXPECT_EQ(p->draws, 1);
}

TEST_F(UiEvents, ASliderFollowsTheFingerAndReportsTheValue) {
    Canvas* canvas = MakeCanvas();
    RectTransform* sliderRect = MakeRect("Slider", canvas->transform(), {0, 0}, {400, 40});
    sliderRect->gameObject()->AddComponent<Image>();
    RectTransform* fillArea = MakeRect("FillArea", sliderRect, {0, 0}, {0, 0}, Vector2(0), Vector2(1));
    RectTransform* fill = MakeRect("Fill", fillArea, {0, 0}, {0, 0}, Vector2(0), Vector2(1));
    Slider* s = sliderRect->gameObject()->AddComponent<Slider>();
    s->fillRect = fill;
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    Frames();
    // 540 - 200 is the slider's left end on screen.
    Drag({540 - 200 + 40, 960}, {540 - 200 + 300, 960}, 4);
    // 300 / 400 of the range 0..10 is 7.5, which whole numbers turn into 8.
    EXPECT_FLOAT_EQ(s->value(), 8.0f) << "300 of 400 units rounds to 8";
    ASSERT_FALSE(seen.empty());
    // The press alone already sets a value: 40 / 400 of the range is 1, reported before the finger
    // moves.
    EXPECT_FLOAT_EQ(seen.front(), 1.0f);
    EXPECT_FLOAT_EQ(seen.back(), 8.0f);
    // The fill follows the rounded value, 8 / 10 of 400 units, and not the finger at 300.
    EXPECT_NEAR(fill->size().x, 320.0f, 0.01f);
}

TEST_F(UiEvents, AToggleFlipsAndShowsItsCheckMark) {
    Canvas* canvas = MakeCanvas();
    Image* box = MakeImage("Toggle", canvas->transform(), {0, 0}, {100, 100});
    Image* check = MakeImage("Check", box->transform(), {0, 0}, {60, 60});
    // Keeps the check mark out of the raycast, so the tap lands on the box that carries the
    // toggle.
    check->raycastTarget = false;
    Toggle* t = box->gameObject()->AddComponent<Toggle>();
    t->graphic = check;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Frames();
    // Nothing has set the state yet: a toggle starts switched on.
    EXPECT_TRUE(t->isOn());
    Tap({540, 960});
    EXPECT_FALSE(t->isOn());
    // The mark is hidden through its tint's alpha; its own colour is left alone.
    EXPECT_EQ(check->tint().a, 0.0f);
    Tap({540, 960});
    EXPECT_TRUE(t->isOn());
    // One report per flip, and none for the initial state.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

} // namespace

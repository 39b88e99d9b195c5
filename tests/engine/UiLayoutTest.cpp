// Rectangles, canvas scaling and the layout groups, on the design screen and on a wider one.
#include "UiFixture.h"

#include "engine/resources/Resources.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Builds rectangles, canvases and layout groups, then compares their sizes and corners with
// numbers worked out by hand. The plain rectangle tests read anchors, pivot, size and position
// back without running a frame, and the prefab test takes the same kind of values from a file and
// then from a copy. The later tests add a canvas, whose scale decides how many units there are to
// share out, and they call Frames before measuring so that scaling and layout have run.
class UiLayout : public UiFixture {};

// A parent of 1000 x 500 with its pivot at the centre: its rectangle spans -500..500, -250..250.
TEST_F(UiLayout, RectanglesFollowAnchorsPivotSizeAndPosition) {
    // The parent has no parent of its own and stays unscaled at the origin, so world corners can
    // be compared directly with numbers in its own space.
    GameObject* root = GameObject::CreateWith<RectTransform>("Parent");
    auto* parent = static_cast<RectTransform*>(root->transform());
    parent->SetSizeDelta({1000, 500});
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expected; // in the parent's space: lower left corner and size
    };
    // Size is the anchor span plus sizeDelta: stretched with margins is 1000 - 40 = 960 by 500 -
    // 20 = 480. The position places the pivot relative to the anchors: the top bar has its pivot
    // on its upper edge at y = 250, so an 80-unit height puts the lower edge at 170. In the lower
    // left case the anchor corner (-500, -250) plus (10, 10) gives (-490, -240).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {30, -20}, {-20, -45, 100, 50}},
        {"lower left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 10}, {-490, -240, 100, 50}},
        {"top right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, {390, 190, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {-480, -240, 960, 480}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, {-500, 170, 1000, 80}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {-500, -250, 500, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect("Child", parent, c.anchoredPosition, c.sizeDelta, c.anchorMin, c.anchorMax);
        // Changing the pivot keeps the anchored position and shifts the rectangle around it. In
        // the lower left case (-490, -240) turns from the centre of the rectangle into its corner.
        rt->SetPivot(c.pivot);
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, c.expected.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.expected.y, 1e-3f);
        // Corner 0 is the lower left and corner 2 the upper right, so these two fix the whole
        // rectangle.
        EXPECT_NEAR(corners[2].x, c.expected.x + c.expected.width, 1e-3f);
        EXPECT_NEAR(corners[2].y, c.expected.y + c.expected.height, 1e-3f);
        EXPECT_NEAR(rt->rect().width, c.expected.width, 1e-3f);
        Object::DestroyImmediate(rt->gameObject());
    }
}

TEST_F(UiLayout, ChildrenFollowTheirParentAndCodeMovesKeepTheAnchoredPosition) {
    GameObject* root = GameObject::CreateWith<RectTransform>("Parent");
    auto* parent = static_cast<RectTransform*>(root->transform());
    parent->SetSizeDelta({1000, 500});
    // The bar hangs on the parent's top edge and is 100 units narrower than it: 900 at first, then
    // 600 - 100 = 500. The icon is anchored to the middle of the bar's right end, which is then at
    // 500 / 2 = 250 from the bar's centre.
    RectTransform* bar = MakeRect("Bar", parent, {0, 0}, {-100, 40}, {0, 1}, {1, 1});
    RectTransform* icon = MakeRect("Icon", bar, {0, 0}, {40, 40}, {1, 0.5f}, {1, 0.5f});
    EXPECT_FLOAT_EQ(bar->rect().width, 900);
    parent->SetSizeDelta({600, 300});
    EXPECT_FLOAT_EQ(bar->rect().width, 500) << "a stretched child follows the parent's new size";
    EXPECT_FLOAT_EQ(bar->localPosition().y, 150);
    EXPECT_FLOAT_EQ(icon->localPosition().x, 250) << "and so does its own child, at the bar's right end";

    // Moving it from code (a tween, a projected point) moves the anchored position along.
    icon->SetLocalPosition({200, 10, -1});
    // The anchor sits at x = 250, so a local x of 200 is 200 - 250 = -50 from it. Depth has no
    // part in the anchored position and is kept as given.
    EXPECT_FLOAT_EQ(icon->anchoredPosition().x, -50);
    EXPECT_FLOAT_EQ(icon->anchoredPosition().y, 10);
    EXPECT_FLOAT_EQ(icon->localPosition().z, -1);
    // A rectangle just made in code and placed by its local position stays there.
    auto* marker = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Marker", parent)->transform());
    marker->SetLocalPosition({120, -80, 0});
    // With its anchors at the parent's centre, the marker's local and anchored positions are the
    // same numbers.
    EXPECT_EQ(marker->localPosition(), Vector3(120, -80, 0));
    EXPECT_EQ(marker->anchoredPosition(), Vector2(120, -80));
    icon->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 80);
    EXPECT_FLOAT_EQ(icon->rect().width, 80);
    // A sizeDelta of -100 around a centred pivot leaves 50 units free on each side. Setting the
    // left offset to 20 keeps the right edge where it is, so the width is 600 - 20 - 50 = 530.
    bar->SetOffsetMin({20, -40});
    EXPECT_FLOAT_EQ(bar->rect().width, 530) << "the left edge moved 30 units out";
}

TEST_F(UiLayout, APrefabFileBuildsRectanglesAndACopyKeepsThem) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("fistline-ui-layout-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Prefab");
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the prefab is loaded from it.
    std::ofstream(dir / "Prefab" / "Panel.json") << R"({
      "name": "Panel", "transform": {"type": "RectTransform", "sizeDelta": [600, 400]},
      "children": [
        {"name": "Title", "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                        "sizeDelta": [-20, 80], "anchoredPosition": [0, -10], "position": [999, 999, -2],
                                        "scale": [2, 2, 1]}}
      ]})";
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(dir.string());
    GameObject* panel = Prefab::Instantiate(Resources::Load<PrefabAsset>("Prefab/Panel"));
    // The root is put back and the folder removed before the first ASSERT, because a failing
    // ASSERT leaves the test at once and would skip both.
    Resources::SetRoot(oldRoot);
    fs::remove_all(dir);
    ASSERT_NE(panel, nullptr);
    auto* title = dynamic_cast<RectTransform*>(panel->transform()->Find("Title"));
    ASSERT_NE(title, nullptr);
    // 600 - 20 = 580; the scale of 2 does not enter into rect(). The height comes from the anchor
    // too: the panel's top at 200, less 10, gives 190. Of the file's position just the z of -2 is
    // taken.
    EXPECT_FLOAT_EQ(title->rect().width, 580);
    EXPECT_FLOAT_EQ(title->localPosition().x, 0) << "a file's plain position does not move a rectangle";
    EXPECT_FLOAT_EQ(title->localPosition().y, 190);
    EXPECT_FLOAT_EQ(title->localPosition().z, -2);
    EXPECT_FLOAT_EQ(title->localScale().x, 2);

    GameObject* copy = Prefab::Clone(panel);
    // The cast also checks that the copied child is still a RectTransform and not a plain
    // Transform.
    auto* copied = dynamic_cast<RectTransform*>(copy->transform()->Find("Title"));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->anchorMin(), title->anchorMin());
    EXPECT_EQ(copied->anchoredPosition(), title->anchoredPosition());
    EXPECT_EQ(copied->localPosition(), title->localPosition());
}

TEST_F(UiLayout, TheCanvasScalesTheDesignToTheScreen) {
    struct Case {
        int w, h;
        float match;
        float scale;
        Vector2 canvasSize;
    };
    // The canvas size is the screen size divided by the scale. A match of 0 takes 1440 / 1080 =
    // 1.333 and a match of 1 takes 1920 / 1920 = 1. Half way is their geometric mean, not the
    // average: sqrt(1.333) = 1.1547, which gives a canvas of about 1247 x 1663.
    const Case cases[] = {
        {1080, 1920, 0, 1.0f, {1080, 1920}},
        {540, 960, 0, 0.5f, {1080, 1920}},
        {1440, 1920, 0, 1440.0f / 1080.0f, {1080, 1440}},  // matching the width: everything larger
        {1440, 1920, 1, 1.0f, {1440, 1920}},                // matching the height: more room sideways
        {1440, 1920, 0.5f, std::sqrt(1440.0f / 1080.0f), {1440 / std::sqrt(1440.0f / 1080.0f), 1920 / std::sqrt(1440.0f / 1080.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        // The canvas of the previous case goes first, so each case has a single canvas, made for
        // its own screen.
        Scene::Current().Clear();
        OpenScreen(c.w, c.h);
        Canvas* canvas = MakeCanvas("Canvas", 0, c.match);
        Frames();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->rectTransform()->size().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvas->rectTransform()->size().y, c.canvasSize.y, 0.01f);
        // The canvas's top right corner is the screen's.
        Vector3 corners[4];
        canvas->rectTransform()->GetWorldCorners(corners);
        EXPECT_NEAR(canvas->WorldToScreenPoint(corners[2]).x, static_cast<float>(c.w), 0.01f);
        EXPECT_NEAR(canvas->WorldToScreenPoint(corners[2]).y, static_cast<float>(c.h), 0.01f);
    }
}

// A panel 20 units in from the canvas sides holding a grid (200 x 200 cells, as many columns as
// fit) and a column of rows that take the panel's width.
class UiLayoutShapes : public UiLayout, public ::testing::WithParamInterface<int> {};

TEST_P(UiLayoutShapes, GridAndColumnPlaceTheirCells) {
    const int screenWidth = GetParam();
    OpenScreen(screenWidth, 1920);
    // At 1920 pixels high the scale is 1 for both widths, so canvas units equal pixels in the sums
    // below.
    Canvas* canvas = MakeCanvas("Canvas", 0, 1.0f); // match height: a wide screen has more columns
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {-40, -40}, Vector2(0), Vector2(1));
    RectTransform* gridRect = MakeRect("Grid", panel, {0, 0}, {0, 1000}, {0, 1}, {1, 1});
    gridRect->SetPivot({0.5f, 1});
    auto* grid = gridRect->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {200, 200};
    grid->spacing = {20, 20};
    grid->padding = {20, 20, 20, 20};
    std::vector<RectTransform*> cells;
    // The cells start at 50 x 50 so that a size of 200 can only come from the grid.
    for (int i = 0; i < 10; ++i) cells.push_back(MakeRect(("Cell_" + std::to_string(i)).c_str(), gridRect, {0, 0}, {50, 50}));

    RectTransform* columnRect = MakeRect("Column", panel, {0, 0}, {0, 600}, {0, 0}, {1, 0});
    columnRect->SetPivot({0.5f, 0});
    auto* column = columnRect->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->padding = {30, 30, 10, 10};
    column->spacing = 15;
    column->childControlWidth = true;
    column->childForceExpandWidth = true;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(MakeRect(("Row_" + std::to_string(i)).c_str(), columnRect, {0, 0}, {10, 120}));
    Frames();

    const float panelWidth = static_cast<float>(screenWidth) - 40;
    // The padding takes 40, and n cells with their gaps need 220 * n - 20, hence the + 20 before
    // dividing. At 1080 that is 1020 / 220 = 4.6, so 4 columns; at 1440 it is 1380 / 220 = 6.3, so
    // 6.
    const int columns = static_cast<int>((panelWidth - 40 + 20) / 220);
    EXPECT_EQ(columns, screenWidth == 1080 ? 4 : 6);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        // Cells fill row by row: cell 5 is in column 1 of row 1 with 4 columns, and in column 5 of
        // row 0 with 6.
        const int col = i % columns, row = i / columns;
        EXPECT_FLOAT_EQ(cells[static_cast<size_t>(i)]->size().x, 200);
        // Centre of the cell from the grid's top left corner.
        Vector3 corners[4];
        cells[static_cast<size_t>(i)]->GetWorldCorners(corners);
        Vector3 gridCorners[4];
        gridRect->GetWorldCorners(gridCorners);
        // Corner 1 is the upper left, of the cell and of the grid alike. A step is 200 + 20 = 220;
        // y points up, so the vertical difference is taken the other way round.
        EXPECT_NEAR(corners[1].x - gridCorners[1].x, 20 + 220.0f * static_cast<float>(col), 1e-3f);
        EXPECT_NEAR(gridCorners[1].y - corners[1].y, 20 + 220.0f * static_cast<float>(row), 1e-3f);
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // The row was made 10 wide and is stretched to the column less its padding of 30 on each
        // side. Its height of 120 stays, as only the width is controlled.
        EXPECT_FLOAT_EQ(rows[static_cast<size_t>(i)]->size().x, panelWidth - 60);
        EXPECT_FLOAT_EQ(rows[static_cast<size_t>(i)]->size().y, 120);
        Vector3 corners[4], columnCorners[4];
        rows[static_cast<size_t>(i)]->GetWorldCorners(corners);
        columnRect->GetWorldCorners(columnCorners);
        // Each row starts 120 + 15 = 135 below the one before, after the top padding of 10.
        EXPECT_NEAR(columnCorners[1].y - corners[1].y, 10 + 135.0f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(corners[0].x - columnCorners[0].x, 30, 1e-3f);
    }

    // Nothing changed: the next frames write nothing to the cells.
    const unsigned stamp = cells[5]->changeStamp();
    // A layout that wrote the same values again in each frame would raise the stamp even though no
    // cell had moved.
    Frames(3);
    EXPECT_EQ(cells[5]->changeStamp(), stamp);
    // A hidden cell leaves its place to the next one.
    cells[0]->gameObject()->SetActive(false);
    Frames();
    Vector3 first[4], grid0[4];
    // Cell 1 was at 240 from the grid's left edge and now stands at the padding, 20, where cell 0
    // was.
    cells[1]->GetWorldCorners(first);
    gridRect->GetWorldCorners(grid0);
    EXPECT_NEAR(first[1].x - grid0[1].x, 20, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(DesignAndWide, UiLayoutShapes, ::testing::Values(1080, 1440));

TEST_F(UiLayout, FittersAndRowsSizeFromTheirContent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* bar = MakeRect("Bar", canvas->transform(), {0, 0}, {100, 100});
    auto* row = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->padding = {10, 10, 5, 5};
    row->spacing = 8;
    row->childAlignment = TextAnchor::MiddleCenter;
    bar->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    RectTransform* a = MakeRect("A", bar, {0, 0}, {60, 40});
    RectTransform* b = MakeRect("B", bar, {0, 0}, {90, 80});
    RectTransform* fixed = MakeRect("Fixed", bar, {0, 0}, {10, 10});
    auto* element = fixed->gameObject()->AddComponent<LayoutElement>();
    // The preferred width wins over the 10 units the rectangle was made with, so Fixed ends up 30
    // wide.
    element->preferredWidth = 30;
    row->childControlWidth = true; // each child takes its preferred width
    a->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 60;
    b->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 90;
    Frames();
    // Padding, three preferred widths and two gaps come to 216, so the fitter must have widened
    // the bar from its 100.
    EXPECT_FLOAT_EQ(bar->size().x, 10 + 60 + 8 + 90 + 8 + 30 + 10);
    EXPECT_FLOAT_EQ(fixed->size().x, 30);
    // Heights are kept and centred in the row.
    EXPECT_FLOAT_EQ(a->size().y, 40);
    EXPECT_NEAR(a->localPosition().y, 0, 1e-3f);
    // Both positions are centres, so the distance is half of A, the gap and half of B: 83.
    EXPECT_NEAR(b->localPosition().x - a->localPosition().x, 30 + 8 + 45, 1e-3f);
}

} // namespace

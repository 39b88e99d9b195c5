// What the canvases draw: filled and sliced images, text wrapping and truncation, clipping
// and the order of canvases, read back from the headless frame.
#include "UiFixture.h"

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawContext.h"

#include <string>

namespace {

// A fifth of the design size: one canvas unit is 0.2 pixels.
class UiGraphics : public UiFixture {
protected:
    // The base SetUp opens a 1080 x 1920 screen, so it has to run before the smaller one replaces
    // it, and the canvas comes last so that it is made for the final size. ReadPixels then handles
    // 216 x 384 pixels, about a twenty-fifth of the full frame.
    void SetUp() override {
        UiFixture::SetUp();
        OpenScreen(216, 384);
        canvas = MakeCanvas();
    }
    // Screen point of a canvas point (canvas units from the centre).
    static Vector2 S(float x, float y) { return {108 + x * 0.2f, 192 + y * 0.2f}; }
    Canvas* canvas = nullptr;
};

TEST_F(UiGraphics, FilledImagesShowTheirFillAmount) {
    // A red square of 500 units (100 pixels) at the centre; the probes sit in its quadrants.
    Image* img = MakeImage("Fill", canvas->transform(), {0, 0}, {500, 500}, Color(1, 0, 0));
    // The fill method, origin and amount set below are tested on an image of this type.
    img->type = ImageType::Filled;
    struct Case {
        const char* name;
        FillMethod method;
        // Its meaning depends on the method: 0 is the left, the bottom or, for the radial fill,
        // the bottom again; 1 is the right or the top; the radial fill's top is 2.
        int origin;
        // Varied only in the radial cases; the linear ones all pass true.
        bool clockwise;
        float amount;
        // Whether each quadrant's probe should be red.
        bool topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {"horizontal from the left, half", FillMethod::Horizontal, 0, true, 0.5f, true, false, true, false},
        {"horizontal from the right, half", FillMethod::Horizontal, 1, true, 0.5f, false, true, false, true},
        {"vertical from the bottom, half", FillMethod::Vertical, 0, true, 0.5f, false, false, true, true},
        {"vertical from the top, half", FillMethod::Vertical, 1, true, 0.5f, true, true, false, false},
        {"radial from the top, clockwise, a quarter", FillMethod::Radial360, 2, true, 0.25f, false, true, false, false},
        {"radial from the top, anticlockwise, a quarter", FillMethod::Radial360, 2, false, 0.25f, true, false, false, false},
        {"radial from the bottom, clockwise, three quarters", FillMethod::Radial360, 0, true, 0.75f, true, true, true, false},
        {"empty", FillMethod::Horizontal, 0, true, 0.0f, false, false, false, false},
        {"full radial", FillMethod::Radial360, 0, true, 1.0f, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One image serves all the cases, so each sets every fill property and inherits nothing
        // from the one before.
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->SetFillAmount(c.amount);
        Frames();
        ReadPixels();
        // The square reaches 250 units from the centre, so a probe at 125 sits in the middle of
        // its quadrant, 25 pixels from the nearest edge of a half or quarter fill. A clockwise
        // quarter from the top covers only the top right; three quarters from the bottom go round
        // by the left and leave out the bottom right.
        EXPECT_EQ(IsRed(AtScreen(S(-125, 125))), c.topLeft);
        EXPECT_EQ(IsRed(AtScreen(S(125, 125))), c.topRight);
        EXPECT_EQ(IsRed(AtScreen(S(-125, -125))), c.bottomLeft);
        EXPECT_EQ(IsRed(AtScreen(S(125, -125))), c.bottomRight);
    }
    // Amounts above 1 are clamped when set, so the getter returns 1 with no frame in between.
    img->SetFillAmount(3.0f);
    EXPECT_EQ(img->GetFillAmount(), 1.0f);
}

TEST_F(UiGraphics, SlicedImagesKeepTheirBorder) {
    // A picture of 150 pixels: a 50-pixel green border around a red middle.
    std::vector<uint8_t> px(150 * 150 * 4);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 150; ++x) {
            // The red middle is columns and rows 50..99, so border and middle each take a third of
            // the picture.
            const bool border = x < 50 || y < 50 || x >= 100 || y >= 100;
            uint8_t* p = &px[static_cast<size_t>((y * 150 + x) * 4)];
            p[0] = border ? 0 : 255;
            p[1] = border ? 255 : 0;
            p[2] = 0;
            p[3] = 255;
        }
    auto sprite = Sprite::Create(Texture::Create(150, 150, px.data(), "frame"));
    // Tells the sliced type which strips to keep at their own size; the simple type stretches the
    // whole picture regardless.
    sprite->border = {50, 50, 50, 50};
    // Wider than the picture by 1000 / 150, about 6.7 times, which turns the 50-pixel border into
    // 333 units when stretched.
    Image* img = MakeImage("Frame", canvas->transform(), {0, 0}, {1000, 500});
    img->sprite = sprite;
    for (ImageType type : {ImageType::Simple, ImageType::Sliced}) {
        img->type = type;
        Frames();
        ReadPixels();
        // 20 units in from the left edge is border either way; 100 units in is past a kept
        // 50-unit border but still inside one stretched to 333 units.
        const Rgba inner = AtScreen(S(-500 + 100, 0));
        // 20 units are 4 pixels here, and a kept border is 10 pixels wide, so this probe is well
        // inside it.
        const Rgba edge = AtScreen(S(-500 + 20, 0));
        EXPECT_GT(edge.g, 200) << "the border shows at the edge";
        if (type == ImageType::Sliced) {
            EXPECT_TRUE(IsRed(inner)) << "a sliced border stays 50 units wide";
        } else {
            EXPECT_GT(inner.g, 200) << "a simple image stretches its border to 333 units";
        }
    }
}

TEST_F(UiGraphics, MasksClipAndCanvasesDrawInSortingOrder) {
    Image* below = MakeImage("Below", canvas->transform(), {0, 0}, {600, 600}, Color(0, 0, 1));
    RectTransform* mask = MakeRect("Mask", canvas->transform(), {0, 0}, {200, 200});
    mask->gameObject()->AddComponent<RectMask2D>();
    // Reaches 400 units from the centre while the mask reaches 100, so any red beyond 100 would
    // mean the clipping failed.
    MakeImage("Masked", mask, {0, 0}, {800, 800}, Color(1, 0, 0));
    Canvas* top = MakeCanvas("Top", 5);
    // Covers 200..300 on both axes, which is still over the blue square, so the colour there tells
    // which canvas was drawn last.
    Image* corner = MakeImage("Corner", top->transform(), {250, 250}, {100, 100}, Color(0, 1, 0));
    Frames();
    ReadPixels();
    EXPECT_TRUE(IsRed(AtScreen(S(0, 0)))) << "inside the mask";
    // At x = 200 the probe is outside the mask but inside the blue square, which shows again.
    EXPECT_GT(AtScreen(S(200, 0)).b, 200) << "the masked image is cut at the mask's edge";
    EXPECT_GT(AtScreen(S(250, 250)).g, 200) << "the canvas sorted higher draws on top";

    // The first canvas has order 0, so 5 draws after it and -1 before it.
    top->sortingOrder = -1;
    Frames();
    ReadPixels();
    EXPECT_GT(AtScreen(S(250, 250)).b, 200) << "now below the first canvas";

    below->gameObject()->SetActive(false);
    // Both images that could colour the corner are now out, each in a different way: one by its
    // inactive object, the other by a group alpha of 0.
    corner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    Frames();
    ReadPixels();
    const Rgba c = AtScreen(S(250, 250));
    EXPECT_LT(c.b + c.g, 20) << "inactive objects and invisible groups draw nothing";
}

// A graphic of a kind the toolkit does not know (a game's own widget) draws like the toolkit's
// own, and groups multiply their alpha down the tree; a disabled mask or group is ignored.
class SolidQuad : public Graphic {
public:
    void Draw(UiDrawContext& dc) override {
        const Rect r = rectTransform()->rect();
        // The group alpha reaches the quad only through DrawColor(dc.alpha()); with the plain
        // colour the groups would have no effect on it.
        dc.AddQuad(nullptr, {r.x, r.y}, {r.x + r.width, r.y + r.height}, DrawColor(dc.alpha()));
    }
};

TEST_F(UiGraphics, AnyGraphicDrawsAndGroupsMultiplyDownTheTree) {
    RectTransform* outer = MakeRect("Outer", canvas->transform(), {0, 0}, {600, 600});
    outer->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* inner = MakeRect("Inner", outer, {0, 0}, {600, 600});
    inner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // A second group on the same object. If it counted while disabled, its alpha of 0 would make
    // the quad vanish.
    CanvasGroup* off = inner->gameObject()->AddComponent<CanvasGroup>();
    off->alpha = 0;
    off->SetEnabled(false);
    inner->gameObject()->AddComponent<RectMask2D>()->SetEnabled(false);
    // Larger than the disabled mask's rectangle, 400 against 300 units from the centre, which
    // leaves room for the probe at 350.
    RectTransform* quad = MakeRect("Quad", inner, {0, 0}, {800, 800});
    quad->gameObject()->AddComponent<SolidQuad>()->color = Color(1, 1, 1);
    Frames();
    ReadPixels();
    const Rgba c = AtScreen(S(0, 0));
    // 0.5 * 0.5 = 0.25, and 255 * 0.25 is about 64.
    EXPECT_NEAR(c.r, 64, 6) << "white at a quarter over black";
    EXPECT_NEAR(AtScreen(S(350, 0)).r, 64, 6) << "outside the disabled mask's rectangle it still draws";
}

class UiText : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Skipping here also leaves SetUp, so the canvas stays null and the test body does not
        // run.
        if (!Font::Default()) GTEST_SKIP() << "the game font is not installed";
        OpenScreen(540, 960); // half the design size
        canvas = MakeCanvas();
    }
    Text* MakeText(const std::string& s, Vector2 size, int fontSize) {
        Text* t = MakeRect("Label", canvas->transform(), {0, 0}, size)->gameObject()->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
    // Inked pixels in a band of screen rows (bottom-left origin).
    int InkedRows(int yFrom, int yTo) const {
        // Ink is judged by the red channel, so the text under test needs a colour with strong red.
        // The pixels are those of the last ReadPixels, and yTo itself is not counted.
        int n = 0;
        for (int y = yFrom; y < yTo; ++y)
            for (int x = 0; x < width; ++x) n += AtScreen({static_cast<float>(x), static_cast<float>(y)}).r > 128;
        return n;
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiText, WrapsAtTheRectangleWidth) {
    struct Case {
        const char* name;
        const char* text;
        HorizontalWrapMode mode;
        bool wraps;
    };
    const Case cases[] = {
        {"Latin, wrapped", "The quick brown fox jumps over the lazy dog", HorizontalWrapMode::Wrap, true},
        {"Chinese, wrapped", "拳头飞出去打倒所有的敌人然后回来", HorizontalWrapMode::Wrap, true},
        {"Latin, overflowing", "The quick brown fox jumps over the lazy dog", HorizontalWrapMode::Overflow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* t = MakeText(c.text, {400, 600}, 40);
        t->horizontalOverflow = c.mode;
        // The line count is asked for straight after the text is set, with no frame run. The
        // Chinese sample has no spaces, so it can only wrap between characters.
        EXPECT_EQ(t->lineCount() > 1, c.wraps) << t->lineCount() << " lines";
        if (c.wraps) {
            // Axis 1 is the height, axis 0 the width.
            EXPECT_LE(t->layoutPreferredSize(1), 600.0f);
        }
        EXPECT_GT(t->layoutPreferredSize(0), 400.0f) << "unwrapped, it is wider than the rectangle";
        // Removes the label at once, so the next case starts with an empty canvas.
        Object::DestroyImmediate(t->gameObject());
    }
}

TEST_F(UiText, TruncateShowsOnlyTheLinesThatFit) {
    // Upper-left aligned, 100 units tall: two lines of 40 fit, the rest run below.
    Text* t = MakeText("one two three four five six seven eight nine ten", {300, 100}, 40);
    // Red, because InkedRows looks at the red channel.
    t->color = Color(1, 0, 0);
    // With fewer than three lines nothing would run below the rectangle, and the empty band would
    // prove nothing.
    ASSERT_GE(t->lineCount(), 3);
    // At half a pixel per unit the rectangle covers rows 455..505, and the band under it is
    // 395..455. Rows count from the bottom, so belowTop is the smaller number.
    const int belowTop = 960 / 2 - 25 - 60, belowBottom = 960 / 2 - 25; // 120 units under the rectangle
    Frames();
    ReadPixels();
    // No overflow mode has been set so far, so truncating is what a new text does by default.
    EXPECT_EQ(InkedRows(belowTop, belowBottom), 0);
    EXPECT_GT(InkedRows(960 / 2 - 25, 960 / 2 + 25), 50) << "the first lines show";
    t->verticalOverflow = VerticalWrapMode::Overflow;
    Frames();
    ReadPixels();
    // The same band must now hold ink, which shows that it was empty before because lines were cut
    // and not because there were none.
    EXPECT_GT(InkedRows(belowTop, belowBottom), 50);
}

TEST_F(UiText, BestFitShrinksLongTextIntoItsRectangle) {
    Text* t = MakeText("A long sentence that cannot fit at the largest size", {400, 120}, 40);
    t->bestFit = true;
    t->minSize = 10;
    t->maxSize = 60;
    // Best fit picks a size between minSize and maxSize and does not stop at the fontSize of 40,
    // as the 60 for the short text below shows.
    const int size = t->resolvedFontSize();
    EXPECT_LT(size, 60);
    EXPECT_GE(size, 10);
    // Changing the text must lead to a new size; one kept from the long sentence would be below
    // 60.
    t->text = "Hi";
    EXPECT_EQ(t->resolvedFontSize(), 60) << "short text takes the largest size";
}

} // namespace

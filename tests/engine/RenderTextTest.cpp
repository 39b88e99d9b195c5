// Text: Latin and Chinese glyphs, wrapping, outlines, the cache, and world text.
#include "RenderTestFixture.h"

#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextRasterizer.h"

namespace {

class TextFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Skipping returns from SetUp and leaves out the test body; TearDown still runs.
        if (!Font::Default()) GTEST_SKIP() << "the game font is not installed";
        // The cache outlives a single test, and the tests below compare cachedCount() with exact
        // numbers.
        TextRasterizer::ClearCache();
    }
    // Counts texels whose alpha is above half, starting at byte 3 of the first texel. Colour plays
    // no part, and faint edge texels are left out.
    static int Inked(const Texture& t) {
        int n = 0;
        const uint8_t* p = t.pixels();
        for (size_t i = 3; i < t.ByteSize(); i += 4) n += p[i] > 128;
        return n;
    }
};

struct TextCase {
    const char* name;
    const char* text;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextGlyphs : public TextFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextGlyphs, RenderNonEmpty) {
    TextStyle style;
    style.size = 32;
    const RenderedText* t = TextRasterizer::Render(style, GetParam().text);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->texture);
    EXPECT_GT(t->width, 20);
    EXPECT_GE(t->height, 32);
    EXPECT_EQ(t->lines, 1);
    // Must come before Inked(), whose call to pixels() makes the texture draw itself.
    EXPECT_FALSE(t->texture->IsDecoded()) << "text is measured at once and drawn when first shown";
    EXPECT_GT(Inked(*t->texture), 40);
}

// The lambda turns `name` into the test's suffix, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, TextGlyphs,
                         ::testing::Values(TextCase{"Latin", "Score 120"}, TextCase{"Chinese", "中文字体"},
                                           TextCase{"Mixed", "关卡 Stage 3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFixture, WrapsBetweenChineseCharactersAndAtSpaces) {
    TextStyle style;
    style.size = 20;
    const RenderedText* one = TextRasterizer::Render(style, "一");
    ASSERT_TRUE(one);
    // If one character is 20 wide the limit is 64: three take 60 and a fourth would need 80. Ten
    // characters therefore need at least four lines.
    const int wrap = one->width * 3 + 4; // three characters a line
    const RenderedText* t = TextRasterizer::Render(style, "一二三四五六七，八九", wrap);
    ASSERT_TRUE(t);
    EXPECT_GE(t->lines, 4);
    for (int w : t->lineWidths) EXPECT_LE(w, wrap);
    // Each line but the last adds one lineHeight; the last adds the height of a one-line picture.
    EXPECT_EQ(t->height, (t->lines - 1) * t->lineHeight + TextRasterizer::Render(style, "一")->height);
    // The limit just holds "quick brown", so "the quick brown" must break, giving "the quick" and
    // "brown fox".
    const RenderedText* words = TextRasterizer::Render(style, "the quick brown fox", TextRasterizer::Render(style, "quick brown")->width + 1);
    ASSERT_TRUE(words);
    EXPECT_EQ(words->lines, 2);
    // The empty line between the two breaks counts too: a, b, nothing, c.
    const RenderedText* breaks = TextRasterizer::Render(style, "a\nb\n\nc");
    EXPECT_EQ(breaks->lines, 4);
}

TEST_F(TextFixture, OutlineAddsItsMarginAndTheCacheReusesPictures) {
    TextStyle plain;
    plain.size = 24;
    TextStyle outlined = plain;
    outlined.outlineWidth = 2;
    const RenderedText* a = TextRasterizer::Render(plain, "得分");
    const RenderedText* b = TextRasterizer::Render(outlined, "得分");
    ASSERT_TRUE(a && b);
    // The outline of 2 is added on the left and on the right, hence 4.
    EXPECT_EQ(b->width, a->width + 4);
    EXPECT_EQ(TextRasterizer::cachedCount(), 2u);
    // Equal pointers show that the cached entry itself came back. Colour belongs to the key as
    // well, so the red style below gets a new entry.
    EXPECT_EQ(TextRasterizer::Render(plain, "得分"), a);
    EXPECT_EQ(TextRasterizer::cachedCount(), 2u);
    plain.color = Color(1, 0, 0, 1);
    EXPECT_NE(TextRasterizer::Render(plain, "得分"), a);
    EXPECT_EQ(TextRasterizer::cachedCount(), 3u);
}

TEST_F(TextFixture, CacheEvictsOldPicturesButNotThoseOfTheCurrentFrame) {
    TextStyle style;
    style.size = 24;
    const size_t oldBudget = TextRasterizer::budget();
    // One is less than any picture takes, so only use in the current frame keeps an entry.
    TextRasterizer::SetBudget(1);
    const RenderedText* first = TextRasterizer::Render(style, "frame one");
    const RenderedText* second = TextRasterizer::Render(style, "also frame one");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(TextRasterizer::cachedCount(), 2u); // both in use this frame
    EXPECT_TRUE(first->texture);
    // Moves on to a new frame, after which both entries may be evicted; `first` and `second` must
    // not be read past the next Render.
    Frame();
    TextRasterizer::Render(style, "frame two");
    EXPECT_EQ(TextRasterizer::cachedCount(), 1u);
    // The budget is shared by the whole process, so it is put back for later tests.
    TextRasterizer::SetBudget(oldBudget);
}

TEST_F(TextFixture, EmptyTextHasNoPicture) {
    TextStyle style;
    // Empty text still yields a result, so callers must check `texture` and not just the pointer.
    const RenderedText* t = TextRasterizer::Render(style, "");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->texture);
    EXPECT_EQ(t->width, 0);
}

TEST_F(TextFixture, TextMeshDrawsAtItsAnchor) {
    Camera* cam = MakeCamera(9.6f);
    // The fixture's blue background would fail the b < 60 test for yellow ink.
    cam->backgroundColor = Color::Black();
    GameObject* go = GameObject::Create("Label");
    auto* label = go->AddComponent<TextMesh>();
    label->text = "HHH 中文";
    label->fontSize = 40;
    label->characterSize = 5; // a raster pixel is 0.05 units, one screen pixel
    label->anchor = TextAnchor::LowerLeft;
    label->color = Color(1, 1, 0, 1);
    Frame();
    Vector2 size = label->Size();
    EXPECT_GT(size.x, 5.0f);
    // Lower left on the origin: ink up and to the right of the centre, none to the left.
    int right = 0, left = 0;
    for (int y = 150; y < 192; ++y) {
        // Rows 150 to 191 lie just above the centre row 192. Columns 106 to 109, around the anchor
        // at 108, are left out of both counts.
        for (int x = 110; x < 200; ++x) right += At(x, y).r > 128 && At(x, y).b < 60;
        for (int x = 0; x < 106; ++x) left += At(x, y).r > 128;
    }
    EXPECT_GT(right, 300);
    EXPECT_EQ(left, 0);
}

} // namespace

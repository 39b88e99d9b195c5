// The four-pixels-at-a-time blends against their per-pixel formulas, byte for byte: rows of
// every length around a multiple of four, texels clear, opaque and in between, mixed within
// a group and whole groups alike.
#include "engine/render/PixelBlend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Rows {
    std::vector<uint8_t> src, dst;
};

// `n` random texels over `n` random target pixels. Alphas are drawn from clear, opaque and
// the rest in turn, in runs, so both the groups that are skipped or copied whole and the
// mixed ones occur.
Rows RandomRows(std::mt19937& rng, int n) {
    Rows r{std::vector<uint8_t>(static_cast<size_t>(n) * 4), std::vector<uint8_t>(static_cast<size_t>(n) * 4)};
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 2), run(1, 9);
    int left = 0, k = 0;
    for (int i = 0; i < n; ++i) {
        if (left-- == 0) {
            left = run(rng);
            k = kind(rng);
        }
        for (int c = 0; c < 4; ++c) {
            r.src[static_cast<size_t>(i * 4 + c)] = static_cast<uint8_t>(byte(rng));
            r.dst[static_cast<size_t>(i * 4 + c)] = static_cast<uint8_t>(byte(rng));
        }
        r.src[static_cast<size_t>(i * 4 + 3)] = static_cast<uint8_t>(k == 0 ? 0 : k == 1 ? 255 : byte(rng));
    }
    return r;
}

TEST(PixelBlend, FastRowsGiveTheFormulasBytes) {
    std::mt19937 rng(11);
    const PixelBlend::Tint tints[] = {{255, 255, 255, 128}, {255, 204, 102, 178}, {10, 250, 0, 255}, {0, 0, 0, 1}, {255, 255, 255, 0}};
    for (int n : {0, 1, 3, 4, 5, 8, 31, 64, 257}) {
        for (int round = 0; round < 20; ++round) {
            const Rows rows = RandomRows(rng, n);
            SCOPED_TRACE(testing::Message() << n << " pixels, round " << round);
            std::vector<uint8_t> fast = rows.dst, slow = rows.dst;
            PixelBlend::Over(fast.data(), rows.src.data(), n);
            PixelBlend::Reference::Over(slow.data(), rows.src.data(), n);
            ASSERT_EQ(fast, slow) << "over";
            for (const PixelBlend::Tint& t : tints) {
                fast = slow = rows.dst;
                PixelBlend::OverTinted(fast.data(), rows.src.data(), n, t);
                PixelBlend::Reference::OverTinted(slow.data(), rows.src.data(), n, t);
                ASSERT_EQ(fast, slow) << "tinted " << int{t.r} << "," << int{t.g} << "," << int{t.b} << "," << int{t.a};
                fast = slow = rows.dst;
                PixelBlend::Fill(fast.data(), n, t.r, t.g, t.b, t.a);
                PixelBlend::Reference::Fill(slow.data(), n, t.r, t.g, t.b, t.a);
                ASSERT_EQ(fast, slow) << "fill " << int{t.r} << "," << int{t.g} << "," << int{t.b} << "," << int{t.a};
            }
        }
    }
}

TEST(PixelBlend, FormulasAtTheirEnds) {
    // A clear texel leaves the target, an opaque one replaces it; half red over blue shares
    // the two; a fill at full alpha is the colour.
    const uint8_t clear[4] = {200, 10, 10, 0}, opaque[4] = {1, 2, 3, 255}, half[4] = {255, 0, 0, 128};
    const std::vector<uint8_t> blue = {0, 0, 255, 255};
    std::vector<uint8_t> px = blue;
    PixelBlend::Over(px.data(), clear, 1);
    EXPECT_EQ(px, blue);
    PixelBlend::Over(px.data(), opaque, 1);
    EXPECT_EQ(px, (std::vector<uint8_t>{1, 2, 3, 255}));
    px = blue;
    PixelBlend::Over(px.data(), half, 1);
    EXPECT_NEAR(px[0], 128, 1);
    EXPECT_NEAR(px[2], 127, 1);
    EXPECT_GE(px[3], 254) << "SDL keeps the opaque target within a level";
    px = blue;
    PixelBlend::OverTinted(px.data(), opaque, 1, {255, 255, 255, 0});
    EXPECT_EQ(px, blue) << "a tint of no alpha leaves the target";
    PixelBlend::Fill(px.data(), 1, 9, 8, 7, 255);
    EXPECT_EQ(px, (std::vector<uint8_t>{9, 8, 7, 255}));
}

} // namespace

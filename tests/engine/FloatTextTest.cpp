// The browser build writes and reads floats without floating-point charconv (its libc++
// lacks it); design-table values must come out as the native build writes them.
#include "engine/codec/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {
// Comparing bit patterns instead of values lets the reading test tell -0.0f from 0.0f, which ==
// treats as equal.
uint32_t Bits(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// With no precision given, to_chars writes the shortest digits that read back as the same float.
// Fixed notation is the long case: 3.4028235e38f takes 39 digits, which the buffer holds.
std::string StdText(float f, bool scientific) {
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, f, scientific ? std::chars_format::scientific : std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::vector<float> Samples() {
    std::vector<float> v = {0.0f,   -0.0f,  1.0f,    -2.5f,        0.1f,          123.25f,       100.0f,
                            1e10f,  1e15f,  9.99e14f, 1e-5f,       1.5e-6f,       16777217.0f,   123456792.0f,
                            0.3f,   2.0f / 3.0f, 3.4028235e38f, 1.17549435e-38f, 0.000123f, 5e-5f, 65536.5f};
    std::mt19937 rng(20240519);
    for (int i = 0; i < 100000; ++i) {
        // Random bits rather than random values spread the samples over the whole exponent range,
        // both signs and subnormals; the isfinite check then drops infinities and NaNs.
        uint32_t b = rng();
        float f = 0;
        std::memcpy(&f, &b, sizeof f);
        if (std::isfinite(f)) v.push_back(f);
    }
    // Table-like values: a few decimals, moderate size.
    std::uniform_real_distribution<float> plain(-5000.0f, 5000.0f);
    // Rounds to two decimals: 1234.567 becomes 123456.7, then 123457, then 1234.57.
    for (int i = 0; i < 20000; ++i) v.push_back(std::round(plain(rng) * 100.0f) / 100.0f);
    return v;
}
} // namespace

TEST(FloatText, PortableTextEqualsTheStandardLibrarysInBothNotations) {
    for (float f : Samples())
        for (bool scientific : {false, true})
            ASSERT_EQ(FloatText::FormatPortable(f, scientific), StdText(f, scientific))
                << "bits " << std::hex << Bits(f) << (scientific ? " scientific" : " fixed");
}

TEST(FloatText, PortableReadingGivesTheSameFloatAsTheStandardLibrary) {
    for (float f : Samples()) {
        // isnormal is false for zero too, so the second test keeps both zeros in.
        if (!std::isnormal(f) && f != 0.0f) continue; // subnormals never appear in a table
        for (bool scientific : {false, true}) {
            const std::string text = StdText(f, scientific);
            float back = 1.0f;
            ASSERT_TRUE(FloatText::ParsePortable(text, back)) << text;
            ASSERT_EQ(Bits(back), Bits(f)) << text;
        }
    }
}

TEST(FloatText, BothWaysRejectWhatIsNotAWholeNumber) {
    // "1e50" and "-1e39" are well formed but lie beyond the float range of about 3.4e38, so
    // overflow must fail too.
    const char* bad[] = {"", "abc", "1.5x", " 1", "+1", "1 ", "1e50", "-1e39", ".", "-", "1e", "0x10"};
    for (const char* text : bad) {
        // The 7 shows that a failed parse leaves its output untouched.
        float a = 7.0f, b = 7.0f;
        EXPECT_FALSE(FloatText::Parse(text, a)) << "'" << text << "'";
        EXPECT_FALSE(FloatText::ParsePortable(text, b)) << "'" << text << "'";
        EXPECT_EQ(a, 7.0f);
        EXPECT_EQ(b, 7.0f);
    }
    float v = 0;
    ASSERT_TRUE(FloatText::ParsePortable("-0.125", v));
    EXPECT_EQ(v, -0.125f);
    // A plus sign is accepted in the exponent, though "+1" is refused above.
    ASSERT_TRUE(FloatText::ParsePortable("2.5E+3", v));
    EXPECT_EQ(v, 2500.0f);
}

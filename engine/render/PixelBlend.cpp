/*
 * Blends rows of four-byte RGBA pixels onto a target: source over target, the same with a tint,
 * and a fill with one colour. The public routines take four pixels at a time with SSE2 and pass
 * the last 0 to 3 to their namesakes in Reference, which do the whole row when SSE2 is not
 * compiled in. One row can thus go through both paths, so a change to the arithmetic of one must
 * be made in the other.
 */
#include "engine/render/PixelBlend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// memcpy allows unaligned pixels. On a little-endian machine the fourth byte, alpha, lands in the
// top eight bits, where OverOne expects it.
uint32_t Load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// SDL's pixel-alpha blend of one texel that is neither opaque nor clear: red and blue in the
// halves of one word, then green; the borrows between them are part of SDL's rounding.
uint32_t OverOne(uint32_t s, uint32_t d) {
    const uint32_t alpha = s >> 24, dalpha = d >> 24;
    const uint32_t s1 = s & 0xff00ffu;
    uint32_t d1 = d & 0xff00ffu;
    // The difference may wrap below zero; the mask removes the excess. For the low channel, 100
    // over 200 at alpha 128 gives -12,800, which shifts to 2^24 - 50; adding 200 leaves 2^24 +
    // 150, and the mask keeps 150.
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ffu;
    const uint32_t sg = s & 0xff00u;
    uint32_t dg = d & 0xff00u;
    dg = (dg + ((sg - dg) * alpha >> 8)) & 0xff00u;
    // The xor yields 255 - alpha. The sum stays below 256, so the shift into the top byte loses
    // nothing: alpha 128 over 255 gives 128 + 126 = 254.
    const uint32_t a = alpha + (dalpha * (alpha ^ 0xFFu) >> 8);
    return d1 | dg | a << 24;
}

#if defined(__SSE2__)
// The low 32 bits of each lane times a factor below 65,536 held in both halves of the lane
// (SSE2 multiplies 16 bits at a time).
__m128i Mul32(__m128i x, __m128i f) { return _mm_add_epi32(_mm_mullo_epi16(x, f), _mm_slli_epi32(_mm_mulhi_epu16(x, f), 16)); }

// x / 255, cut, for every 16-bit lane up to 65,535.
__m128i Div255(__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8); }

// Each pixel's alpha (lanes 3 and 7 of two unpacked pixels) in all four of its lanes.
__m128i SpreadAlpha(__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF); }

// Four texels over four target pixels, OverOne's arithmetic lane by lane.
__m128i Over4(__m128i s, __m128i d) {
    const __m128i rbMask = _mm_set1_epi32(0x00ff00ff), gMask = _mm_set1_epi32(0x0000ff00);
    const __m128i alpha = _mm_srli_epi32(s, 24), dalpha = _mm_srli_epi32(d, 24);
    const __m128i factor = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i s1 = _mm_and_si128(s, rbMask), d1 = _mm_and_si128(d, rbMask);
    const __m128i rb = _mm_and_si128(_mm_add_epi32(d1, _mm_srli_epi32(Mul32(_mm_sub_epi32(s1, d1), factor), 8)), rbMask);
    const __m128i sg = _mm_and_si128(s, gMask), dg = _mm_and_si128(d, gMask);
    const __m128i g = _mm_and_si128(_mm_add_epi32(dg, _mm_srli_epi32(Mul32(_mm_sub_epi32(sg, dg), factor), 8)), gMask);
    const __m128i a = _mm_add_epi32(alpha, _mm_srli_epi32(_mm_mullo_epi16(dalpha, _mm_xor_si128(alpha, _mm_set1_epi32(0xFF))), 8));
    const __m128i out = _mm_or_si128(_mm_or_si128(rb, g), _mm_slli_epi32(a, 24));
    const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(0xFF)), clear = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
    // Opaque and clear texels bypass the formula because it is not exact at the ends: 255 over 0
    // at alpha 255 would give 255 * 255 >> 8 = 254.
    const __m128i blended = _mm_andnot_si128(_mm_or_si128(opaque, clear), out);
    return _mm_or_si128(blended, _mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(clear, d)));
}

// Two tinted texels (unpacked to 16 bits) over two target pixels.
__m128i OverTinted2(__m128i s16, __m128i d16, __m128i tint16) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // Div255 gets products of two bytes here, at most 65,025. Its sum is then 65,025 + 1 + 254 =
    // 65,280, which still fits 16 bits and shifts to 255.
    const __m128i sm = Div255(_mm_mullo_epi16(s16, tint16));
    const __m128i a = SpreadAlpha(sm);
    const __m128i pre = Div255(_mm_mullo_epi16(sm, a));
    // Colours are taken multiplied by alpha, but alpha itself must not be: 128 would become 128 *
    // 128 / 255 = 64.
    const __m128i src = _mm_or_si128(_mm_and_si128(alphaLanes, sm), _mm_andnot_si128(alphaLanes, pre));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // src is at most a and the target's share at most 255 - a, so no lane passes 255.
    return _mm_add_epi16(src, Div255(_mm_mullo_epi16(keep, d16)));
}
#endif

} // namespace

void PixelBlend::Over(uint8_t* dst, const uint8_t* src, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x * 4));
        const __m128i alpha = _mm_and_si128(s, full);
        // Most texels of the game's pictures are opaque or clear, four in a row.
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, full));
        // The mask has one bit per byte, so 0xFFFF means all four texels are opaque and can be
        // copied without reading the target.
        if (opaque == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x * 4), s);
            continue;
        }
        if (opaque == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
        __m128i* d = reinterpret_cast<__m128i*>(dst + x * 4);
        _mm_storeu_si128(d, Over4(s, _mm_loadu_si128(d)));
    }
#endif
    Reference::Over(dst + x * 4, src + x * 4, n - x);
}

void PixelBlend::OverTinted(uint8_t* dst, const uint8_t* src, int n, Tint tint) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The intrinsic lists lanes from the highest down, which puts red in lane 0, as in the
    // unpacked pixels.
    const __m128i tint16 = _mm_set_epi16(tint.a, tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r);
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x * 4));
        // Clear texels stay clear under a tint, but opaque ones may not stay opaque, so there is
        // no copy shortcut here.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
        __m128i* dp = reinterpret_cast<__m128i*>(dst + x * 4);
        const __m128i d = _mm_loadu_si128(dp);
        const __m128i lo = OverTinted2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint16);
        const __m128i hi = OverTinted2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint16);
        _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
    }
#endif
    Reference::OverTinted(dst + x * 4, src + x * 4, n - x, tint);
}

void PixelBlend::Fill(uint8_t* dst, int n, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    int x = 0;
#if defined(__SSE2__)
    if (a == 255) {
        const __m128i px = _mm_set1_epi32(static_cast<int>(r | g << 8 | b << 16 | 0xFF000000u));
        for (; x + 4 <= n; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x * 4), px);
    } else {
        const __m128i zero = _mm_setzero_si128(), keep = _mm_set1_epi16(static_cast<short>(255 - a));
        // These sums reach 65,153, beyond a signed short; the cast keeps the 16 bits, and the
        // shifts below treat them as unsigned.
        const short ar = static_cast<short>(r * a + 128), ag = static_cast<short>(g * a + 128), ab = static_cast<short>(b * a + 128),
                    aa = static_cast<short>(255 * a + 128);
        const __m128i add = _mm_set_epi16(aa, ab, ag, ar, aa, ab, ag, ar);
        auto two = [&](__m128i d16) {
            const __m128i v = _mm_add_epi16(_mm_mullo_epi16(d16, keep), add);
            // Divides by 255 to the nearest, thanks to the 128 already in add. Colour 200 at alpha
            // 128 over 100 gives 12,700 + 25,600 + 128 = 38,428; adding its own upper byte, 150,
            // makes 38,578, which shifts to 150.
            return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
        };
        for (; x + 4 <= n; x += 4) {
            __m128i* dp = reinterpret_cast<__m128i*>(dst + x * 4);
            const __m128i d = _mm_loadu_si128(dp);
            _mm_storeu_si128(dp, _mm_packus_epi16(two(_mm_unpacklo_epi8(d, zero)), two(_mm_unpackhi_epi8(d, zero))));
        }
    }
#endif
    Reference::Fill(dst + x * 4, n - x, r, g, b, a);
}

void PixelBlend::Reference::Over(uint8_t* dst, const uint8_t* src, int n) {
    for (int x = 0; x < n; ++x, src += 4, dst += 4) {
        const uint32_t alpha = src[3];
        if (alpha == 0) continue;
        Store(dst, alpha == 255 ? Load(src) : OverOne(Load(src), Load(dst)));
    }
}

void PixelBlend::Reference::OverTinted(uint8_t* dst, const uint8_t* src, int n, Tint tint) {
    for (int x = 0; x < n; ++x, src += 4, dst += 4) {
        // The division cuts, so a faint texel can vanish: alpha 1 under a tint alpha of 128 gives
        // 0 and leaves the target alone.
        const uint32_t a = src[3] * uint32_t{tint.a} / 255;
        if (a == 0) continue;
        uint32_t r = src[0] * uint32_t{tint.r} / 255, g = src[1] * uint32_t{tint.g} / 255, b = src[2] * uint32_t{tint.b} / 255;
        // At 255 the multiplication would change nothing, so skipping it still matches
        // OverTinted2.
        if (a < 255) {
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
        }
        const uint32_t keep = 255 - a;
        dst[0] = static_cast<uint8_t>(r + keep * dst[0] / 255);
        dst[1] = static_cast<uint8_t>(g + keep * dst[1] / 255);
        dst[2] = static_cast<uint8_t>(b + keep * dst[2] / 255);
        dst[3] = static_cast<uint8_t>(a + keep * dst[3] / 255);
    }
}

void PixelBlend::Reference::Fill(uint8_t* dst, int n, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint32_t keep = 255u - a;
    const uint32_t add[4] = {r * uint32_t{a} + 128u, g * uint32_t{a} + 128u, b * uint32_t{a} + 128u, 255u * a + 128u};
    for (int x = 0; x < n; ++x, dst += 4)
        for (int c = 0; c < 4; ++c) {
            const uint32_t v = dst[c] * keep + add[c];
            dst[c] = static_cast<uint8_t>((v + (v >> 8)) >> 8);
        }
}

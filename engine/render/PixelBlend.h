#pragma once
// Rows of RGBA pixels (8 bits a channel, R first in memory) blended the way SDL's software
// renderer blends them, for the drawing the render system does straight into the headless
// target. Each routine gives exactly the bytes of its per-pixel formula (the `Reference`
// forms, kept for the tests); where the compiler offers SSE2 it does four pixels at a time,
// elsewhere (the browser build) one.
#include <cstdint>

class PixelBlend {
public:
    // A colour or alpha applied to a picture's texels: white at full alpha is none.
    struct Tint {
        uint8_t r = 255, g = 255, b = 255, a = 255;
        bool none() const { return (r & g & b & a) == 255; }
    };

    // SDL's pixel-alpha blend of `n` texels over `dst`: an opaque texel is copied, a clear one
    // leaves the target, the rest go red and blue together, then green (SDL's rounding), alpha
    // from the target's.
    static void Over(uint8_t* dst, const uint8_t* src, int n);
    // The same under a tint: each channel times the tint, then times its alpha, then over what
    // is there, each product divided by 255 and cut, as SDL's modulating blitters do.
    static void OverTinted(uint8_t* dst, const uint8_t* src, int n, Tint tint);
    // `n` target pixels under one colour: colour x alpha + target x (1 - alpha), alpha the
    // same way, rounded to the nearest level (SDL's blended fill).
    static void Fill(uint8_t* dst, int n, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    // One pixel at a time, as the formulas read.
    struct Reference {
        static void Over(uint8_t* dst, const uint8_t* src, int n);
        static void OverTinted(uint8_t* dst, const uint8_t* src, int n, Tint tint);
        static void Fill(uint8_t* dst, int n, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    };
};

#pragma once
// Writes the colour of RGBA pixels as a PNG file, compressed for speed rather than size: a screenshot of a
// whole 1080 x 1920 frame is taken in the middle of play (tests, the stage checker's pictures,
// --screenshot), where the default compression cost several times the frame itself.
#include <cstdint>
#include <string>

class PngWriter {
public:
    // `rgba`: `height` rows of `width` pixels, `stride` bytes apart. False with `error` set when
    // the file cannot be written (nothing is left of a half-written file).
    static bool Write(const std::string& path, const uint8_t* rgba, int width, int height, int stride, std::string& error);
};

#pragma once
// A TrueType font file (one face of it), opened at each pixel size it is asked for.
//
// The game's font is WenQuanYi Micro Hei (covers Latin and Chinese). It is not shipped in
// the repository: Default() looks for it under the asset folder's Fonts/ and then in the
// system font folder, and logs once, naming every path tried, when it is nowhere.
// Fonts are also assets: "@Fonts/Name" loads assets/Fonts/Name.ttf (or .ttc, .otf).
#include <memory>
#include <string>
#include <vector>

struct _TTF_Font;

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Opens the face `faceIndex` of a font file; null (logged) when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& file, int faceIndex = 0);
    // The game's font (see above), or null.
    static std::shared_ptr<Font> Default();
    // Where Default() looks, in order.
    static std::vector<std::string> DefaultFontPaths();

    const std::string& file() const { return file_; }
    int faceIndex() const { return face_; }

    // Render module internal: the SDL_ttf font at `pixelSize` with an outline of `outline`
    // pixels and the given TTF style bits (opened once, then kept). Null on failure.
    _TTF_Font* Handle(int pixelSize, int outline, int styleBits);

private:
    Font() = default;
    struct Handles;
    std::string file_;
    int face_ = 0;
    std::unique_ptr<Handles> handles_;
};

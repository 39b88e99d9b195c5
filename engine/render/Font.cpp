/*
 * Opens TrueType faces through SDL_ttf and keeps one open handle for each combination of size,
 * outline and style. Load opens the file once as a check and keeps that handle as the first cache
 * entry; Handle opens further ones when they are asked for. Default walks a fixed list of paths
 * and remembers the outcome. The handles belong to the Font and are closed with it.
 */
#include "engine/render/Font.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Log.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <tuple>

// Keyed by (pixel size, outline, style bits). Outline and style are state of the TTF_Font itself,
// so each combination needs its own handle. An entry may be null, which marks an open that failed.
struct Font::Handles {
    std::map<std::tuple<int, int, int>, TTF_Font*> open;
    ~Handles() {
        for (auto& [key, f] : open)
            if (f) TTF_CloseFont(f);
    }
};

namespace {
// SDL_ttf is started on first use and never stopped: fonts may outlive the render module
// (assets held by statics), and closing a font after TTF_Quit would crash.
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Errorf("Font: SDL_ttf cannot start: {}", TTF_GetError());
        return false;
    }
    return true;
}
} // namespace

// Defined here because the unique_ptr can only delete Handles where the struct is complete.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& file, int faceIndex) {
    if (!EnsureTtf()) return nullptr;
    // Open once to check the file; sizes are opened on demand.
    TTF_Font* probe = TTF_OpenFontIndex(file.c_str(), 16, faceIndex);
    if (!probe) {
        Log::Errorf("Font: {} (face {}) cannot be opened: {}", file, faceIndex, TTF_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot be used.
    std::shared_ptr<Font> f(new Font());
    f->file_ = file;
    f->face_ = faceIndex;
    f->handles_ = std::make_unique<Handles>();
    // The same key Handle builds for plain text at 16 px, so that size is not opened a second
    // time.
    f->handles_->open[{16, 0, 0}] = probe;
    return f;
}

std::vector<std::string> Font::DefaultFontPaths() {
    return {Resources::Root() + "/Fonts/wqy-microhei.ttc", Resources::Root() + "/Fonts/wqy-microhei.ttf",
            "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    if (font || tried) return font;
    // Set before the search, so a failure is final for the process: later calls return null
    // without touching the disk or logging again.
    tried = true;
    std::error_code ec;
    auto paths = DefaultFontPaths();
    for (const std::string& p : paths)
        if (std::filesystem::is_regular_file(p, ec)) {
            font = Load(p, 0);
            if (font) return font;
        }
    std::string list;
    for (const std::string& p : paths) list += (list.empty() ? "" : ", ") + p;
    Log::Errorf("Font: the game font (WenQuanYi Micro Hei) was not found; tried {}. Install fonts-wqy-microhei or copy "
                "wqy-microhei.ttc into the assets' Fonts folder. Text is not drawn.",
                list);
    return nullptr;
}

_TTF_Font* Font::Handle(int pixelSize, int outline, int styleBits) {
    // Clamped before the key is built, so a request for 600 px shares the entry for 512.
    if (pixelSize < 1) pixelSize = 1;
    if (pixelSize > 512) pixelSize = 512;
    auto key = std::make_tuple(pixelSize, outline, styleBits);
    auto it = handles_->open.find(key);
    if (it != handles_->open.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file_.c_str(), pixelSize, face_);
    if (!f) {
        Log::Errorf("Font: {} at {} px cannot be opened: {}", file_, pixelSize, TTF_GetError());
    } else {
        TTF_SetFontStyle(f, styleBits);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    // A failure is stored as well: later requests with this key get null at once, without another
    // log line.
    handles_->open[key] = f;
    return f;
}

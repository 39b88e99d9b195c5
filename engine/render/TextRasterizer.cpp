/*
 * Lays out and rasterises styled text, keeping the results in a cache ordered by last use. Render
 * builds a key from whatever affects the picture and returns the cached entry, or has Rasterize
 * split the text into lines, measure them and set up a texture whose drawing is deferred until it
 * is needed. Evict then trims old entries to the byte budget but spares those used in the current
 * frame, so returned pointers last at least that long unless ClearCache is called. The list owns
 * the entries; the index holds iterators into it, so the two must change together.
 */
#include "engine/render/TextRasterizer.h"

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>

namespace {

// Anything that changes the picture or its layout must be a field here, or two different texts
// would share an entry.
struct Key {
    const Font* font;
    int size, style, outline, alignment, wrap;
    uint32_t color, outlineColor;
    float spacing;
    std::string text;
    bool operator==(const Key&) const = default;
};

// Packs to 0xRRGGBBAA: (1, 0.5, 0, 1) becomes 0xFF8000FF. Colours that round to the same bytes
// share one cache entry.
uint32_t Pack(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

struct KeyHash {
    // Collisions cost only time, as the map still compares whole keys.
    size_t operator()(const Key& k) const {
        size_t h = std::hash<std::string>()(k.text);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(std::hash<const void*>()(k.font));
        mix(static_cast<size_t>(k.size) << 20 ^ static_cast<size_t>(k.style) << 16 ^ static_cast<size_t>(k.outline) << 8 ^
            static_cast<size_t>(k.alignment));
        mix(static_cast<size_t>(k.wrap));
        mix(k.color);
        mix(k.outlineColor);
        mix(std::hash<float>()(k.spacing));
        return h;
    }
};

struct Entry {
    Key key;
    RenderedText text;
    long long lastFrame = 0;
};

struct Cache {
    std::list<Entry> lru; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index;
    size_t bytes = 0;
    size_t budget = 32u << 20;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

// Works from the back of the list, the least recently used end.
void Evict(Cache& c) {
    const long long now = Time::frameCount();
    while (c.bytes > c.budget && !c.lru.empty()) {
        Entry& last = c.lru.back();
        if (last.lastFrame == now) break; // everything older is gone; the rest is in use this frame
        // `last` refers into the list node, so its size and key are used before pop_back destroys
        // them.
        c.bytes -= last.text.bytes;
        c.index.erase(last.key);
        c.lru.pop_back();
    }
}

// ---- line breaking ----------------------------------------------------------------------------

struct Glyph {
    uint32_t cp;
    size_t byte; // offset of the code point in the text
};

// Decodes UTF-8 and remembers where each code point starts, so that lines can be cut on character
// boundaries. The bytes E4 B8 AD give 0x4E2D with length 3.
std::vector<Glyph> Decode(std::string_view s) {
    std::vector<Glyph> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        uint32_t cp = len == 1 ? c : (len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07);
        bool ok = i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xc0) != 0x80) ok = false;
            cp = cp << 6 | (cc & 0x3f);
        }
        if (!ok) {
            // A malformed or cut-off sequence becomes one replacement character and advances a
            // single byte, so decoding resumes at the next one.
            len = 1;
            cp = 0xfffd;
        }
        out.push_back({cp, i});
        i += static_cast<size_t>(len);
    }
    return out;
}

bool IsWide(uint32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef) || c >= 0x20000;
}

bool NoLineStart(uint32_t c) {
    static const char32_t kSet[] = U"，。、．：；！？）」』】》〉”’…·,.!?:;)]}%";
    // `k &&` skips the terminating zero that the array includes.
    for (char32_t k : kSet)
        if (k && k == c) return true;
    return false;
}

bool NoLineEnd(uint32_t c) {
    static const char32_t kSet[] = U"（「『【《〈“‘([{";
    for (char32_t k : kSet)
        if (k && k == c) return true;
    return false;
}

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// May a line break before glyph i (0 < i < n)?
bool BreakBefore(const std::vector<Glyph>& g, size_t i) {
    uint32_t prev = g[i - 1].cp, cur = g[i].cp;
    // These bans come first, so they win over the permissions below: no break falls between a wide
    // character and a closing mark after it.
    if (NoLineStart(cur) || NoLineEnd(prev)) return false;
    if (IsSpace(cur)) return true;
    if (IsSpace(prev)) return true;
    // Wide scripts are written without spaces, so a line may break on either side of a wide
    // character.
    return IsWide(prev) || IsWide(cur);
}

int TextWidth(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits one paragraph (no '\n') into lines no wider than `wrap` pixels.
void WrapParagraph(TTF_Font* f, std::string_view para, int wrap, std::vector<std::string>& lines) {
    // An empty paragraph still yields a line, which keeps blank lines in the block.
    if (wrap <= 0 || para.empty()) {
        lines.emplace_back(para);
        return;
    }
    std::vector<Glyph> g = Decode(para);
    auto bytesAt = [&](size_t i) { return i < g.size() ? g[i].byte : para.size(); };
    size_t start = 0;
    while (start < g.size()) {
        std::string rest(para.substr(bytesAt(start)));
        int extent = 0, count = 0;
        TTF_MeasureUTF8(f, rest.c_str(), wrap, &extent, &count);
        // At least one glyph is taken even if none fits, or the loop would never advance.
        size_t fit = static_cast<size_t>(std::max(count, 1));
        if (start + fit >= g.size()) {
            lines.push_back(rest);
            return;
        }
        // Walks back from here to the nearest allowed break. For "hello world" with 8 glyphs
        // fitting, `end` is 8 (the 'r') and `cut` stops at 6, before the 'w'; trimming the space
        // leaves "hello", and the next line starts at 6.
        size_t end = start + fit; // the first glyph that does not fit
        size_t cut = end;
        while (cut > start + 1 && !BreakBefore(g, cut)) --cut;
        if (cut == start + 1 && !BreakBefore(g, cut)) cut = end; // one long word: cut it
        size_t lineEnd = cut;
        while (lineEnd > start && IsSpace(g[lineEnd - 1].cp)) --lineEnd;
        lines.emplace_back(para.substr(bytesAt(start), bytesAt(lineEnd) - bytesAt(start)));
        // Spaces at the break belong to neither line, so a wrapped line does not start with a gap.
        start = cut;
        while (start < g.size() && IsSpace(g[start].cp)) ++start;
    }
}

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
}

int StyleBits(FontStyle s) {
    switch (s) {
    case FontStyle::Bold: return TTF_STYLE_BOLD;
    case FontStyle::Italic: return TTF_STYLE_ITALIC;
    case FontStyle::BoldAndItalic: return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    default: return TTF_STYLE_NORMAL;
    }
}

// Blends the line picture onto the block. The block starts as the blend colour with zero
// alpha, so edges keep their colour instead of darkening towards black.
void Blit(SDL_Surface* line, SDL_Surface* block, int x, int y) {
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
    SDL_Rect dst{x, y, line->w, line->h};
    SDL_BlitSurface(line, nullptr, block, &dst);
}

bool Rasterize(const TextStyle& style, std::string_view text, int wrap, RenderedText& out) {
    std::shared_ptr<Font> font = style.font ? style.font : Font::Default();
    if (!font) return false;
    const int bits = StyleBits(style.style);
    const int outline = std::clamp(style.outlineWidth, 0, 64);
    TTF_Font* f = font->Handle(style.size, 0, bits);
    TTF_Font* fo = outline > 0 ? font->Handle(style.size, outline, bits) : nullptr;
    if (!f || (outline > 0 && !fo)) return false;

    std::vector<std::string> lines;
    size_t pos = 0;
    // Handles one paragraph per pass and leaves after the one with no '\n' behind it, so "a\n\nb"
    // gives three lines and empty text gives one.
    while (true) {
        size_t nl = text.find('\n', pos);
        std::string_view para = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        // The outline takes room on both sides, so wrap 200 with outline 3 leaves 194 for the
        // glyphs. The floor of 1 matters because 0 would turn wrapping off.
        WrapParagraph(f, para, wrap > 0 ? std::max(1, wrap - 2 * outline) : 0, lines);
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    // At least one pixel, so tiny or negative line spacing cannot stack the lines or reverse them.
    const int skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(f) * std::max(0.1f, style.lineSpacing))));
    const int fontHeight = TTF_FontHeight(f);
    out.lines = static_cast<int>(lines.size());
    out.lineHeight = skip;
    out.lineWidths.clear();
    int maxW = 0;
    for (auto& l : lines) {
        out.lineWidths.push_back(TextWidth(f, l));
        maxW = std::max(maxW, out.lineWidths.back());
    }
    out.width = maxW + 2 * outline;
    // The last line needs its full font height rather than a skip: 3 lines with skip 40, height 38
    // and outline 2 make 2 * 40 + 38 + 4 = 122.
    out.height = (out.lines - 1) * skip + fontHeight + 2 * outline;
    // Nothing visible to draw. This still counts as success, so the measurements are cached
    // without a texture.
    if (maxW == 0) {
        out.texture.reset();
        out.bytes = 0;
        return true;
    }
    // The lines are measured now (layout needs the size) and drawn only when the picture is
    // first shown: most text of a start is never on its first screen.
    const TextAlignment alignment = style.alignment;
    const SDL_Color base = ToSdl(outline > 0 ? style.outlineColor : style.color);
    const SDL_Color fg = ToSdl(style.color), oc = ToSdl(style.outlineColor);
    const int size = style.size, width = out.width, height = out.height;
    // A copy, since `out` keeps its own widths for layout while the drawing function below owns
    // these.
    std::vector<int> widths = out.lineWidths;
    auto draw = [font, size, bits, outline, alignment, base, fg, oc, skip, maxW, width, height, widths = std::move(widths),
                 lines = std::move(lines)]() -> SDL_Surface* {
        // Runs later, when `style` and the text may be gone, so everything it needs is captured by
        // value; the shared pointer keeps the font alive until then.
        TTF_Font* f = font->Handle(size, 0, bits);
        TTF_Font* fo = outline > 0 ? font->Handle(size, outline, bits) : nullptr;
        if (!f || (outline > 0 && !fo)) return nullptr;
        SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!block) return nullptr;
        SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, base.r, base.g, base.b, 0));
        for (size_t i = 0; i < lines.size(); ++i) {
            if (widths[i] == 0) continue;
            // Lines are aligned within the widest one: in a 100 pixel block, a 60 pixel line
            // starts at 20 when centred and at 40 when right-aligned.
            int free = maxW - widths[i];
            int x = alignment == TextAlignment::Center ? free / 2 : alignment == TextAlignment::Right ? free : 0;
            int y = static_cast<int>(i) * skip;
            // The outline goes down first so that the fill covers its middle.
            if (fo) {
                if (SDL_Surface* o = TTF_RenderUTF8_Blended(fo, lines[i].c_str(), oc)) {
                    Blit(o, block, x, y);
                    SDL_FreeSurface(o);
                }
            }
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), fg)) {
                // The outlined glyphs reach `outline` pixels further on each side, so the fill is
                // shifted by that much to sit in their centre.
                Blit(s, block, x + outline, y + outline);
                SDL_FreeSurface(s);
            }
        }
        return block;
    };
    out.texture = Texture::Deferred(out.width, out.height, std::move(draw), "Text");
    out.bytes = out.texture ? out.texture->ByteSize() : 0;
    return out.texture != nullptr;
}

} // namespace

const RenderedText* TextRasterizer::Render(const TextStyle& style, std::string_view utf8, int wrapWidthPx) {
    Cache& c = TheCache();
    // Resolved before the key is made, so text without a font shares entries with text that names
    // the default font.
    std::shared_ptr<Font> font = style.font ? style.font : Font::Default();
    if (!font) return nullptr;
    // Values that cannot matter are normalised: negative outlines and wraps become 0, and the
    // outline colour is 0 without an outline, so changing it then makes no new entry.
    Key key{font.get(),
            std::clamp(style.size, 1, 512),
            static_cast<int>(style.style),
            std::max(0, style.outlineWidth),
            static_cast<int>(style.alignment),
            std::max(0, wrapWidthPx),
            Pack(style.color),
            style.outlineWidth > 0 ? Pack(style.outlineColor) : 0u,
            style.lineSpacing,
            std::string(utf8)};
    if (auto it = c.index.find(key); it != c.index.end()) {
        // splice relinks the node without copying it, so the iterator in the index and pointers
        // handed out earlier stay valid.
        c.lru.splice(c.lru.begin(), c.lru, it->second);
        it->second->lastFrame = Time::frameCount();
        return &it->second->text;
    }
    Entry e{key, {}, Time::frameCount()};
    TextStyle s = style;
    s.font = font;
    s.size = key.size;
    // Failures are not cached; the next call with the same text tries again.
    if (!Rasterize(s, utf8, key.wrap, e.text)) return nullptr;
    c.lru.push_front(std::move(e));
    // Indexed only once the entry is in the list, as the index needs its iterator. The key is read
    // from the node because `e` has been moved from.
    c.index[c.lru.front().key] = c.lru.begin();
    c.bytes += c.lru.front().text.bytes;
    const RenderedText* result = &c.lru.front().text;
    // Cannot remove the new entry: it carries the current frame number, where Evict stops.
    Evict(c);
    return result;
}

void TextRasterizer::SetBudget(size_t bytes) {
    TheCache().budget = bytes;
    // Trims at once, though entries used in this frame stay, so cachedBytes() may remain above the
    // new budget for now.
    Evict(TheCache());
}

size_t TextRasterizer::budget() { return TheCache().budget; }
size_t TextRasterizer::cachedBytes() { return TheCache().bytes; }
size_t TextRasterizer::cachedCount() { return TheCache().lru.size(); }

// Unlike Evict this spares nothing, so pointers returned by Render, even in this frame, become
// invalid.
void TextRasterizer::ClearCache() {
    Cache& c = TheCache();
    c.index.clear();
    c.lru.clear();
    c.bytes = 0;
}

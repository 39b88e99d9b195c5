// The least a start of the game can cost: a plain SDL program that does the same reading as
// `fistline --headless --frames 1` and nothing else. It reads the six design tables and the
// string table into fields, parses the start scene and every prefab and clip it refers to,
// decodes every picture they name into RGBA pixels, reads the sound files, opens the font,
// and draws one cleared frame with SDL's software renderer into a 1080 x 1920 surface. The
// cold-start benchmark (ColdStartBench.cpp) runs it beside the game: the game's start should
// stay within a small factor of this.
//
//   fistline_minimal_start [ASSETS_DIR]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string g_root;
std::set<std::string> g_seen;
size_t g_pixels = 0, g_fields = 0, g_bytes = 0;

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    g_bytes += out.size();
    return true;
}

// Splits a table into fields the way a simple reader would (quotes honoured).
void ReadTable(const std::string& path) {
    std::string text;
    if (!ReadFile(path, text)) {
        std::fprintf(stderr, "%s: missing\n", path.c_str());
        return;
    }
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            field += c;
        }
    }
    for (auto& r : rows) g_fields += r.size();
}

void LoadAsset(const std::string& ref);

void Walk(const nlohmann::json& j) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.size() > 1 && s[0] == '@') LoadAsset(s.substr(1));
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "prefab" && it->is_string()) LoadAsset(it->get<std::string>());
            else Walk(*it);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) Walk(e);
    }
}

void LoadJson(const std::string& path) {
    std::string text;
    if (!ReadFile(path, text)) return;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_discarded()) Walk(j);
}

void LoadPicture(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return;
    // RGBA pixels are what a renderer takes; a picture that decodes so is kept as it is.
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        s = rgba;
        if (!s) return;
    }
    g_pixels += static_cast<size_t>(s->w) * static_cast<size_t>(s->h);
    SDL_FreeSurface(s);
}

void LoadSound(const std::string& path) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.c_str(), &format, &buffer, &bytes)) SDL_FreeWAV(buffer);
}

// A reference as the scene writes it ("Image/UI/Ring", "Prefab/Effect/PunchExplosion",
// "Image/UI/Atlas:Name" for a part of a picture), each file read once.
void LoadAsset(const std::string& ref) {
    std::string path = ref.substr(0, ref.find(':'));
    if (!g_seen.insert(path).second) return;
    const std::string base = g_root + "/" + path;
    if (path.rfind("Image/", 0) == 0) LoadPicture(base + ".png");
    else if (path.rfind("Sound/", 0) == 0) LoadSound(base + ".wav");
    else LoadJson(base + ".json");
}

} // namespace

int main(int argc, char** argv) {
    g_root = argc > 1 ? argv[1] : FISTLINE_SOURCE_DIR "/assets";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();

    for (const char* t : {"Table_Stage", "Table_Reward", "Table_Ch", "Table_Punch", "Table_BaseItem", "Table_Visitor"})
        ReadTable(g_root + "/Table/" + t + ".csv");
    ReadTable(g_root + "/Strings/Strings_CN.csv");
    LoadJson(g_root + "/Scene/Main.json");

    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 32);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (renderer) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(target);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    std::printf("files %zu, table fields %zu, picture pixels %zu, bytes %zu\n", g_seen.size(), g_fields, g_pixels, g_bytes);
    return 0;
}

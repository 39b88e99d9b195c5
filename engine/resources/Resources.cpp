/*
 * Turns a resource path and an asset type into a loaded object, kept in one cache keyed by both. A
 * request is checked, matched to the type's registered loader, resolved to a file under the root
 * by trying that loader's extensions in order, then handed to the loader; only a non-null result
 * enters the cache. Loaders, cache, root and the record of reported misses share one state object,
 * so a type's loader has to be registered before its first load. Prefabs also have a side path:
 * LoadPrefabForBuild hands out an unchecked one that stays out of the cache until KeepChecked
 * stores it.
 */
#include "engine/resources/Resources.h"

#include "engine/scene/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {
struct LoaderEntry {
    std::string typeName;
    std::vector<std::string> extensions;
    Resources::Loader load;
};

struct ResourceState {
    std::string root;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    // The type is part of the key because one path can be loaded as two types: a .json file serves
    // both PrefabAsset and TextAsset, and the two objects are cached apart.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::set<std::pair<std::type_index, std::string>> failed; // logged once
};

// Built on the first call, so a loader registered during static initialisation of another source
// file still finds it ready.
ResourceState& State() {
    static ResourceState s;
    return s;
}

bool SafeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
           c == '/' || c == '(' || c == ')';
}

// `ok` tells an empty file (true, empty text) from one that could not be opened or read in full
// (false, empty text).
std::string ReadWholeFile(const std::string& file, bool& ok) {
    // One read of the known size: the start scene is most of a megabyte, and a stream into
    // a string copied it three times over as it grew.
    ok = false;
    // Opening at the end makes tellg() the file's size; the seekg(0) below must come before the
    // read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size < 0) return {};
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) return {};
    ok = true;
    return text;
}
} // namespace

// The reference points into the asset's own tree, or to a static empty string when "name" is
// missing or not a string, so it must not outlive the asset.
const std::string& PrefabAsset::name() const {
    static const std::string empty;
    const PValue* n = root.Get("name");
    return n && n->IsString() ? n->text : empty;
}

namespace {
// The folder of the running program, or empty where the platform does not say.
fs::path ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

std::string SourceAssets() {
#if defined(__EMSCRIPTEN__)
    return "/assets"; // packed into the page's data file at the build
#elif defined(FISTLINE_SOURCE_DIR)
    return std::string(FISTLINE_SOURCE_DIR) + "/assets";
#else
    return "assets";
#endif
}
} // namespace

std::vector<std::string> Resources::RootCandidates() {
    std::vector<std::string> out;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("FISTLINE_ASSETS"); env && *env) out.emplace_back(env);
    if (fs::path here = ProgramFolder(); !here.empty()) {
        out.push_back((here / "assets").string());
#ifdef FISTLINE_ASSETS_INSTALL_SUBDIR
        out.push_back((here.parent_path() / FISTLINE_ASSETS_INSTALL_SUBDIR).string());
#endif
    }
    out.push_back(SourceAssets());
#ifdef FISTLINE_INSTALL_ASSETS_DIR
    out.emplace_back(FISTLINE_INSTALL_ASSETS_DIR);
#endif
    return out;
}

// The empty string is refused first, since joining it with "Scene" would test a folder relative to
// the working directory. A file system error counts as no.
bool Resources::HoldsAssets(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(fs::path(dir) / "Scene", ec);
}

// `found` is left untouched when no candidate fits.
bool Resources::FindRoot(const std::vector<std::string>& candidates, std::string& found) {
    for (const std::string& dir : candidates)
        if (HoldsAssets(dir)) {
            found = dir;
            return true;
        }
    return false;
}

std::string Resources::DefaultRoot() {
    std::string found;
    return FindRoot(RootCandidates(), found) ? found : SourceAssets();
}

// The root is not part of the cache key, so assets loaded before a change of root are still
// answered from the cache.
void Resources::SetRoot(std::string dir) { State().root = std::move(dir); }

// The search runs on first use and its result is kept. Setting an empty root makes the next call
// search again.
const std::string& Resources::Root() {
    auto& s = State();
    if (s.root.empty()) s.root = DefaultRoot();
    return s.root;
}

// Tests run from the cheapest to the per-segment walk, and the first failure sets `why`, which may
// be null. On success `why` is not written.
bool Resources::IsSafePath(std::string_view path, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (path.empty()) return fail("empty path");
    if (path.size() > 240) return fail("path too long");
    if (path.front() == '/') return fail("absolute path");
    for (char c : path)
        if (!SafeChar(c)) return fail("character outside A-Z a-z 0-9 _ - . / ( )");
    size_t start = 0;
    // `<=` lets the walk see the empty segment after a trailing slash: for "a/" the second round
    // starts at 2, equal to the size, and is refused as empty.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) return fail("empty path segment");
        // Only whole segments are refused; dots inside a name, as in "a..b", pass.
        if (part == "." || part == "..") return fail("'.' or '..' segment");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// The order of the extensions decides when several files share a path: the first one that exists
// wins. The path is not checked here, so callers run IsSafePath first.
std::string Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions) {
    std::error_code ec;
    for (const std::string& ext : extensions) {
        std::string f = Root() + "/" + std::string(path) + ext;
        if (fs::is_regular_file(f, ec)) return f;
    }
    return {};
}

// Registering a type again replaces its earlier loader.
void Resources::RegisterLoaderErased(std::type_index type, std::string typeName, std::vector<std::string> extensions, Loader loader) {
    State().loaders[type] = LoaderEntry{std::move(typeName), std::move(extensions), std::move(loader)};
}

bool Resources::HasLoader(std::type_index type) { return State().loaders.count(type) != 0; }

namespace {
// The file of a resource path for an asset type's loader, with Load's messages when the path
// is refused or nothing is there; empty then.
std::string LocateFile(std::type_index type, const std::string& path, const LoaderEntry*& loader) {
    auto& s = State();
    std::string why;
    if (!Resources::IsSafePath(path, &why)) {
        Log::Errorf("Resources.Load: refused path '{}': {}", path, why);
        return {};
    }
    auto lit = s.loaders.find(type);
    if (lit == s.loaders.end()) {
        Log::Errorf("Resources.Load: no loader for the asset type of '{}'", path);
        return {};
    }
    // Points into the map's own entry, which unordered_map keeps in place when other types are
    // added.
    loader = &lit->second;
    std::string file = Resources::FindFile(path, lit->second.extensions);
    // insert() reports true only for a new entry, so a miss is warned about once per type and
    // path. Refused paths and unknown types are logged on each request.
    if (file.empty() && s.failed.insert(std::make_pair(type, path)).second) Log::Warningf("Resources.Load: nothing at '{}'", path);
    return file;
}

// A prefab file read and parsed, not yet checked; null, logged, when it cannot be.
std::shared_ptr<PrefabAsset> ReadPrefabFile(const std::string& file, const std::string& path) {
    bool ok = false;
    std::string text = ReadWholeFile(file, ok);
    if (!ok) {
        Log::Errorf("{}.json: cannot be read", path);
        return nullptr;
    }
    auto asset = std::make_shared<PrefabAsset>();
    asset->path = path;
    std::string err;
    if (!PValue::ParseJson(text, asset->root, err)) {
        Log::Errorf("{}.json: not valid JSON: {}", path, err);
        return nullptr;
    }
    return asset;
}
} // namespace

// A null result is not cached, so a file that was missing or rejected is looked for again on the
// next request.
std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
    auto& s = State();
    auto key = std::make_pair(type, path);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    const LoaderEntry* loader = nullptr;
    std::string file = LocateFile(type, path, loader);
    if (file.empty()) return nullptr;
    std::shared_ptr<void> asset = loader->load(file, path);
    if (!asset) return nullptr; // the loader logged why
    // Forgetting the earlier miss lets a later one be reported again, should the asset be unloaded
    // and its file then be gone.
    s.failed.erase(key);
    s.cache[key] = asset;
    return asset;
}

// `checked` is also true when no file was located, and false when the file was found but could not
// be parsed, so the caller must test the pointer as well. The type's registered loader supplies
// the extensions but is not run.
std::shared_ptr<PrefabAsset> Resources::LoadPrefabForBuild(std::string_view path, bool& checked) {
    auto& s = State();
    const std::type_index type(typeid(PrefabAsset));
    const std::string p(path);
    checked = true;
    if (auto it = s.cache.find(std::make_pair(type, p)); it != s.cache.end()) return std::static_pointer_cast<PrefabAsset>(it->second);
    const LoaderEntry* loader = nullptr;
    std::string file = LocateFile(type, p, loader);
    if (file.empty()) return nullptr;
    checked = false;
    return ReadPrefabFile(file, p);
}

// The asset must not be null. It replaces an entry already cached under the same path.
void Resources::KeepChecked(const std::shared_ptr<PrefabAsset>& asset) {
    auto& s = State();
    auto key = std::make_pair(std::type_index(typeid(PrefabAsset)), asset->path);
    s.failed.erase(key);
    s.cache[key] = asset;
}

// An empty folder means the whole root. An unregistered type or a missing folder gives an empty
// list without a log line; assets that fail to load are left out.
std::vector<std::shared_ptr<void>> Resources::LoadAllErased(std::type_index type, const std::string& folder) {
    std::vector<std::shared_ptr<void>> out;
    auto& s = State();
    std::string why;
    if (!folder.empty() && !IsSafePath(folder, &why)) {
        Log::Errorf("Resources.LoadAll: refused path '{}': {}", folder, why);
        return out;
    }
    auto lit = s.loaders.find(type);
    if (lit == s.loaders.end()) return out;
    std::string dir = Root() + "/" + folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<std::string> paths;
    for (auto& e : fs::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        // Made relative to the root, not to the folder, so the result is a path LoadErased accepts
        // and shares its cache key with a direct Load. With the extension ".json",
        // "Prefab/Stage/A.json" becomes "Prefab/Stage/A".
        std::string rel = fs::relative(e.path(), Root(), ec).generic_string();
        for (const std::string& ext : lit->second.extensions)
            if (rel.size() > ext.size() && rel.compare(rel.size() - ext.size(), ext.size(), ext) == 0) {
                paths.push_back(rel.substr(0, rel.size() - ext.size()));
                break;
            }
    }
    std::sort(paths.begin(), paths.end());
    // "a.txt" and "a.csv" both give the path "a", which must load once; FindFile then picks the
    // file. unique() only drops neighbours, hence the sort before it.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (auto& p : paths)
        if (auto a = LoadErased(type, p)) out.push_back(a);
    return out;
}

void Resources::UnloadUnusedAssets() {
    auto& s = State();
    // Dropping a prefab may free the last holder of nothing else (assets are held by live
    // components, not by prefabs), but go round until nothing more goes.
    bool changed = true;
    while (changed) {
        changed = false;
        for (auto it = s.cache.begin(); it != s.cache.end();) {
            // A count of 1 is the cache's own reference, so nobody outside holds the asset.
            if (it->second.use_count() == 1) {
                it = s.cache.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
    }
}

size_t Resources::CachedCount() { return State().cache.size(); }

void Resources::RegisterBuiltinLoaders() {
    RegisterLoader<PrefabAsset>({".json"}, [](const std::string& file, const std::string& path) -> std::shared_ptr<PrefabAsset> {
        std::shared_ptr<PrefabAsset> asset = ReadPrefabFile(file, path);
        if (!asset) return nullptr;
        std::vector<std::string> errors;
        // Check gathers its errors in a list, so they are logged together before the file is
        // refused.
        if (!Prefab::Check(*asset, errors)) {
            for (auto& e : errors) Log::Error(e);
            Prefab::LogRefused(*asset, errors.size());
            return nullptr;
        }
        return asset;
    });
    // With "a.txt" and "a.json" side by side, the text asset "a" is the .txt file.
    RegisterLoader<TextAsset>({".txt", ".csv", ".json"}, [](const std::string& file, const std::string& path) -> std::shared_ptr<TextAsset> {
        bool ok = false;
        auto asset = std::make_shared<TextAsset>();
        asset->path = path;
        asset->text = ReadWholeFile(file, ok);
        if (!ok) {
            Log::Errorf("{}: cannot be read", file);
            return nullptr;
        }
        return asset;
    });
}

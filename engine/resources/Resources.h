#pragma once
// Loading shipped files by resource path. "Prefab/Stage/Mode_1/Group_1/Stage_3" names
// assets/Prefab/Stage/Mode_1/Group_1/Stage_3.json; "Image/Punch/Punch_02" a picture. Each
// asset type registers a loader with the file extensions it reads. Loads are cached;
// UnloadUnusedAssets drops what nothing holds any more.
//
// Paths are checked before they reach the file system: no "..", no absolute paths, only
// letters, digits and "_-./()". A bad or missing path is logged and answers empty.
#include "engine/resources/PValue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>


// A parsed, checked prefab or scene file.
class PrefabAsset {
public:
    std::string path;   // resource path
    PValue root;        // the file's root node
    const std::string& name() const;
};

// A plain text file (string tables and other data).
class TextAsset {
public:
    std::string path;
    std::string text;
};

class Resources {
public:
    // Folder of the shipped assets (Table/, Scene/, Prefab/, Image/...).
    static void SetRoot(std::string dir);
    static const std::string& Root();
    // Where the shipped assets are looked for when no folder is given, in this order:
    // $FISTLINE_ASSETS; beside the program (<its folder>/assets, then
    // <its folder>/../share/fistline/assets, as installed); the source tree's assets/ (a
    // build run where it was built); the install prefix's share/fistline/assets.
    static std::vector<std::string> RootCandidates();
    // Whether a folder holds assets (it has a Scene/ folder).
    static bool HoldsAssets(const std::string& dir);
    // The first candidate that holds assets; false when none does.
    static bool FindRoot(const std::vector<std::string>& candidates, std::string& found);
    // The first candidate that holds assets, else the source tree's assets/ folder.
    static std::string DefaultRoot();

    template <typename A> static std::shared_ptr<A> Load(std::string_view path) {
        return std::static_pointer_cast<A>(LoadErased(std::type_index(typeid(A)), std::string(path)));
    }
    // Every asset of the type under a folder, in path order.
    template <typename A> static std::vector<std::shared_ptr<A>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<A>> out;
        for (auto& p : LoadAllErased(std::type_index(typeid(A)), std::string(folder)))
            out.push_back(std::static_pointer_cast<A>(p));
        return out;
    }
    static void UnloadUnusedAssets();
    static size_t CachedCount();

    using Loader = std::function<std::shared_ptr<void>(const std::string& file, const std::string& resourcePath)>;
    template <typename A>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<A>(const std::string& file, const std::string& resourcePath)> loader) {
        RegisterLoaderErased(std::type_index(typeid(A)), typeid(A).name(), std::move(extensions),
                             [loader](const std::string& f, const std::string& p) { return std::shared_ptr<void>(loader(f, p)); });
    }
    static bool HasLoader(std::type_index type);

    static bool IsSafePath(std::string_view path, std::string* why = nullptr);
    // The file a resource path names for one of the extensions, or empty when none exists.
    static std::string FindFile(std::string_view path, const std::vector<std::string>& extensions);

    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);

    // A prefab or scene file as Load gives it, or, when it is not loaded yet, read and parsed
    // but not checked (`checked` false): a scene is built once at start, and that build is its
    // check. Hand it to KeepChecked once it has built without errors.
    static std::shared_ptr<PrefabAsset> LoadPrefabForBuild(std::string_view path, bool& checked);
    static void KeepChecked(const std::shared_ptr<PrefabAsset>& asset);
    static std::vector<std::shared_ptr<void>> LoadAllErased(std::type_index type, const std::string& folder);

    // Registers the loaders of this folder (prefabs, text). Called once at start-up.
    static void RegisterBuiltinLoaders();

private:
    static void RegisterLoaderErased(std::type_index type, std::string typeName, std::vector<std::string> extensions, Loader loader);
};

// Creating objects from prefab files and copying live objects.
//
// Prefab node:   { "name", "tag", "layer", "active", "transform": {...}, "components": [...],
//                  "children": [...] }
// Nested prefab: { "prefab": "Prefab/Common/HpAnchor", <node overrides>,
//                  "components": [ {"type": "Enemy", "maxHP": 3} ]   merges into the nested root,
//                  "overrides": [ {"path": "Ragdoll/Head", "components": [...]} ],
//                  "children": [ extra children ] }
// Awake/OnEnable of the new objects run after the whole tree exists and its references
// are set.
class Prefab {
public:
    // The copy of a prefab; the root's local pose is the file's, under `parent`.
    static GameObject* Instantiate(const std::shared_ptr<PrefabAsset>& prefab, Transform* parent = nullptr);
    // ... placed at a world pose.
    static GameObject* Instantiate(const std::shared_ptr<PrefabAsset>& prefab, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    // A copy of a live object and its subtree (fields copied through the registry; references
    // into the copied subtree point at the copies). Keeps the original's local pose.
    static GameObject* Clone(GameObject* original, Transform* parent = nullptr);
    template <typename T> static T* Clone(T* component, Transform* parent = nullptr);

    // Loads a scene file (a node, or {"objects": [nodes]}) at the scene root; names kept.
    static bool LoadScene(std::string_view path);

    // Builds the objects of a file without running anything and throws them away: the check
    // run when a prefab is loaded. Errors are appended, each naming file and field.
    static bool Check(const PrefabAsset& asset, std::vector<std::string>& errors);
    // The line that ends the errors of a file its check refused.
    static void LogRefused(const PrefabAsset& asset, size_t errorCount);
};

template <typename T>
T* Prefab::Clone(T* component, Transform* parent) {
    if (!component) return nullptr;
    GameObject* go = Clone(component->gameObject(), parent);
    return go ? go->template GetComponent<T>() : nullptr;
}

/*
 * Turns parsed prefab and scene data into live game objects, and copies live objects. BuildNode
 * makes an object, ApplyNode applies the node's keys to it and calls BuildNode again for children,
 * and references met on the way wait as fixups until the tree stands. A Builder carries errors,
 * fixups and open prefab paths through one build. Building, checking and cloning run between
 * BeginBatch and either CommitBatch or AbandonBatch on the current scene, so an early return in
 * between would leave the batch open. Cloning reads no data: it creates the objects first and
 * copies registered fields afterwards.
 */
#include "engine/scene/Layers.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

#include <algorithm>

namespace {

// State of one build, shared by reference through the recursion. Contexts made by MakeContext
// point into errors and fixups, so the Builder must outlive them.
struct Builder {
    std::vector<std::string> errors;
    std::vector<LoadContext::Fixup> fixups;
    std::vector<std::string> nesting; // prefab paths being built, for cycle detection
};

LoadContext MakeContext(Builder& b, const std::string& file, GameObject* root, std::string where) {
    LoadContext ctx;
    ctx.file = file;
    ctx.where = std::move(where);
    ctx.errors = &b.errors;
    ctx.root = root;
    ctx.fixups = &b.fixups;
    return ctx;
}

// Reads the members of obj into comp through the field table of its type. A bad field is reported
// and the loop goes on, so one pass gathers several errors. ctx.where grows by ".key" for the time
// of a field and is put back at the end.
void ApplyFields(Component* comp, const TypeInfo* type, const PValue& obj, LoadContext& ctx, bool skipType) {
    std::string where = ctx.where;
    for (auto& [key, value] : obj.members) {
        if (skipType && key == "type") continue;
        if (key.rfind("//", 0) == 0) continue; // comments
        ctx.where = where + "." + key;
        const FieldInfo* f = type->FindField(key);
        if (!f) {
            ctx.Error("unknown field '" + key + "' of " + type->name);
            continue;
        }
        // The void pointer is made from a Component*, so a reader must cast it back to Component*
        // before going down to the derived type.
        f->read(static_cast<void*>(comp), value, ctx);
    }
    ctx.where = where;
}

// Adds the component that def describes, or with mergeIfPresent changes the first one of exactly
// that type. Without merging, two entries of one type ask for two components. Null means that
// nothing was added or changed.
Component* AddByType(GameObject* go, const PValue& def, LoadContext& ctx, bool mergeIfPresent) {
    const PValue* typeName = def.Get("type");
    if (!typeName || !typeName->IsString()) {
        ctx.Error("component without a \"type\"");
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Get().Find(typeName->text);
    if (!type) {
        ctx.Error("unknown component type '" + typeName->text + "'");
        return nullptr;
    }
    if (type->isTransform) {
        ctx.Error("'" + type->name + "' goes into \"transform\", not \"components\"");
        return nullptr;
    }
    Component* comp = nullptr;
    if (mergeIfPresent)
        for (auto& c : go->components())
            if (c->typeInfo() == type) {
                comp = c.get();
                break;
            }
    // The search for a present component comes before the addTo test, so a type that files cannot
    // add can still be changed where a nested prefab already has it.
    if (!comp) {
        if (!type->addTo) {
            ctx.Error("component type '" + type->name + "' cannot be added from a file");
            return nullptr;
        }
        comp = type->addTo(go);
        if (!comp) return nullptr;
    }
    std::string where = ctx.where;
    ctx.where = where + ":" + type->name;
    ApplyFields(comp, type, def, ctx, true);
    ctx.where = where;
    return comp;
}

GameObject* BuildNode(const PValue& node, Transform* parent, Builder& b, const std::string& file, GameObject* refRoot,
                      const std::string& where);

// Applies the keys of a node to an existing object, in file order. With nested set, the object
// came from another prefab or is an override target: components merge into those present and
// "overrides" is accepted. Without it, "overrides" falls through to the unknown key error. refRoot
// is the object that references written in this node start from.
void ApplyNode(const PValue& node, GameObject* go, Builder& b, const std::string& file, GameObject* refRoot,
               const std::string& where, bool nested) {
    LoadContext ctx = MakeContext(b, file, refRoot, where);
    for (auto& [key, value] : node.members) {
        // The transform and components branches lengthen ctx.where, so it starts afresh for each
        // key.
        ctx.where = where;
        if (key == "prefab" || key.rfind("//", 0) == 0) continue;
        if (key == "name") {
            if (value.IsString()) go->name = value.text;
            else ctx.Error("\"name\" must be a string");
        } else if (key == "tag") {
            if (value.IsString()) go->tag = value.text;
            else ctx.Error("\"tag\" must be a string");
        } else if (key == "layer") {
            int layer = -1;
            if (value.IsInt()) layer = static_cast<int>(value.number);
            else if (value.IsString()) layer = Layers::NameToLayer(value.text);
            // Layers run from 0 to 31. The start value of -1 makes wrong kinds fail here too: 2.5
            // is not an int and true is neither number nor string, so both leave -1 and are
            // reported, just as 32 is.
            if (layer < 0 || layer > 31) ctx.Error("unknown layer " + value.Describe());
            else go->layer = layer;
        } else if (key == "active") {
            if (value.IsBool()) go->SetActive(value.boolean);
            else ctx.Error("\"active\" must be true or false");
        } else if (key == "transform") {
            if (!value.IsObject()) {
                ctx.Error("\"transform\" must be an object");
                continue;
            }
            const TypeInfo* t = TypeRegistry::Get().TypeOf(go->transform());
            if (!t) {
                ctx.Error("the transform type is not registered");
                continue;
            }
            // The object already has its transform here, so "type" can only confirm it; another
            // name is an error.
            if (const PValue* tn = value.Get("type"); tn && (!tn->IsString() || tn->text != t->name))
                ctx.Error("a nested prefab keeps its transform type " + t->name);
            ctx.where = where + ":" + t->name;
            ApplyFields(go->transform(), t, value, ctx, true);
        } else if (key == "components") {
            if (!value.IsArray()) {
                ctx.Error("\"components\" must be a list");
                continue;
            }
            for (size_t i = 0; i < value.items.size(); ++i) {
                ctx.where = where + ".components[" + std::to_string(i) + "]";
                AddByType(go, value.items[i], ctx, nested);
            }
        } else if (key == "children") {
            if (!value.IsArray()) {
                ctx.Error("\"children\" must be a list");
                continue;
            }
            for (size_t i = 0; i < value.items.size(); ++i) {
                const PValue& child = value.items[i];
                const PValue* n = child.Get("name");
                // A child without a usable name is shown by its index: the third one under Canvas
                // reads "Canvas/[2]".
                std::string childWhere = where + "/" + (n && n->IsString() ? n->text : "[" + std::to_string(i) + "]");
                BuildNode(child, go->transform(), b, file, refRoot, childWhere);
            }
        } else if (key == "overrides" && nested) {
            if (!value.IsArray()) {
                ctx.Error("\"overrides\" must be a list");
                continue;
            }
            for (const PValue& o : value.items) {
                const PValue* path = o.Get("path");
                if (!path || !path->IsString()) {
                    ctx.Error("an override needs a \"path\"");
                    continue;
                }
                // The path is looked up from this object at this moment, so children listed before
                // "overrides" in the same node can be found, and those listed after it cannot.
                Transform* target = go->transform()->Find(path->text);
                if (!target) {
                    ctx.Error("override path '" + path->text + "' not found in the nested prefab");
                    continue;
                }
                // The copy drops "path", which ApplyNode would report as an unknown key. What
                // remains is treated like a node, so an override can carry components, children
                // and further overrides.
                PValue rest = o;
                rest.members.erase(std::remove_if(rest.members.begin(), rest.members.end(),
                                                  [](auto& m) { return m.first == "path"; }),
                                   rest.members.end());
                ApplyNode(rest, target->gameObject(), b, file, refRoot, where + "/" + path->text, true);
            }
        } else {
            ctx.Error("unknown key '" + key + "' in an object node");
        }
    }
}

// Builds one node and what lies below it, or returns null with an error noted. A "prefab" node
// first builds the other file's tree and then applies its own keys on top; another node makes a
// fresh object. A null refRoot marks the outermost node of a file, whose object becomes the root
// for that file's references.
GameObject* BuildNode(const PValue& node, Transform* parent, Builder& b, const std::string& file, GameObject* refRoot,
                      const std::string& where) {
    LoadContext ctx = MakeContext(b, file, refRoot, where);
    if (!node.IsObject()) {
        ctx.Error("an object node must be a JSON object, got " + node.Describe());
        return nullptr;
    }
    if (const PValue* pf = node.Get("prefab")) {
        if (!pf->IsString()) {
            ctx.Error("\"prefab\" must be a resource path");
            return nullptr;
        }
        // The list holds only the prefabs open at this point, not all used so far. A inside B
        // inside A is refused, while A twice side by side is fine because the first was popped.
        if (std::find(b.nesting.begin(), b.nesting.end(), pf->text) != b.nesting.end()) {
            ctx.Error("prefab '" + pf->text + "' contains itself");
            return nullptr;
        }
        auto asset = Resources::Load<PrefabAsset>(pf->text);
        if (!asset) {
            ctx.Error("nested prefab '" + pf->text + "' could not be loaded");
            return nullptr;
        }
        b.nesting.push_back(pf->text);
        // The null refRoot makes references inside the nested file start at its own root. The
        // ApplyNode call below goes back to the outer file and root, since the keys of this node
        // were written there.
        GameObject* go = BuildNode(asset->root, parent, b, asset->path + ".json", nullptr, asset->name());
        b.nesting.pop_back();
        if (!go) return nullptr;
        ApplyNode(node, go, b, file, refRoot ? refRoot : go, where, true);
        return go;
    }
    // The transform is made before the object because NewGameObject takes it over; its type cannot
    // be changed later. Without a "type" a plain Transform is used.
    std::unique_ptr<Transform> transform;
    if (const PValue* t = node.Get("transform"); t && t->IsObject()) {
        if (const PValue* tn = t->Get("type")) {
            const TypeInfo* ti = tn->IsString() ? TypeRegistry::Get().Find(tn->text) : nullptr;
            if (!ti || !ti->isTransform) {
                ctx.Error("unknown transform type " + tn->Describe());
                return nullptr;
            }
            transform = ti->makeTransform();
        }
    }
    if (!transform) transform = std::make_unique<Transform>();
    const PValue* n = node.Get("name");
    std::string name = n && n->IsString() ? n->text : "GameObject";
    GameObject* go = Scene::Current().NewGameObject(name, parent, std::move(transform));
    ApplyNode(node, go, b, file, refRoot ? refRoot : go, where, false);
    return go;
}

// Connects the references once the objects exist, so one may point to an object that comes later
// in the file. A failure is noted and the loop goes on, to report the other bad references too.
bool ResolveFixups(Builder& b) {
    bool ok = true;
    for (auto& f : b.fixups) {
        std::string path, type;
        registry_detail::ParseRefTarget(f.target, path, type);
        GameObject* target = nullptr;
        // A null root means a path from the scene, an empty path the root itself, and any other
        // path is looked up below the root.
        if (!f.root) target = Scene::Current().FindByPath(path);
        else if (path.empty()) target = f.root;
        else if (Transform* t = f.root->transform()->Find(path)) target = t->gameObject();
        auto fail = [&](const std::string& why) {
            b.errors.push_back(f.file + ": " + f.where + ": reference '" + f.target + "' " + why);
            ok = false;
        };
        if (!target) {
            fail("not found");
            continue;
        }
        Component* typed = nullptr;
        if (!type.empty()) {
            const TypeInfo* ti = TypeRegistry::Get().Find(type);
            if (!ti) {
                fail("names an unknown type");
                continue;
            }
            // The first component that is an instance of the named type wins, so naming a base
            // type also finds a derived component. With no type named, typed stays null and apply
            // gets just the object.
            for (auto& c : target->components())
                if (ti->isInstance(c.get())) {
                    typed = c.get();
                    break;
                }
            if (!typed) {
                fail("has no " + type + " there");
                continue;
            }
        }
        std::string err;
        if (!f.apply(target, typed, err)) fail(err);
    }
    return ok;
}

void LogErrors(const std::vector<std::string>& errors) {
    for (auto& e : errors) Log::Error(e);
}

// Creates the objects of a node tree inside a batch; null (and nothing created) on errors.
GameObject* BuildTree(const PrefabAsset& asset, Transform* parent, std::vector<std::string>& errors,
                      std::vector<GameObject*>* sceneRoots, size_t* buildErrors = nullptr) {
    Builder b;
    b.nesting.push_back(asset.path);
    Scene::Current().BeginBatch();
    GameObject* root = nullptr;
    std::string file = asset.path + ".json";
    if (const PValue* objects = asset.root.Get("objects")) {
        if (!objects->IsArray()) {
            b.errors.push_back(file + ": \"objects\" must be a list");
        } else {
            for (const PValue& node : objects->items) {
                const PValue* n = node.Get("name");
                GameObject* go = BuildNode(node, parent, b, file, nullptr, n && n->IsString() ? n->text : "");
                if (go && sceneRoots) sceneRoots->push_back(go);
                // A failed node gives null and the loop continues, so the result is the first
                // object that was built.
                if (!root) root = go;
            }
            // The scene file's own references name scene paths ("#Canvas/Play"); those inside
            // nested prefabs stay relative to their prefab.
            for (auto& f : b.fixups)
                if (f.file == file) f.root = nullptr;
        }
    } else {
        root = BuildNode(asset.root, parent, b, file, nullptr, asset.name());
    }
    // After a build error some objects may be absent, and resolving would add misleading "not
    // found" messages.
    if (b.errors.empty()) ResolveFixups(b);
    // Counted before "nothing was built" is added, so an empty "objects" list fails with a count
    // of 0.
    if (buildErrors) *buildErrors = b.errors.size();
    if (!b.errors.empty() || !root) {
        Scene::Current().AbandonBatch();
        errors.insert(errors.end(), b.errors.begin(), b.errors.end());
        if (b.errors.empty()) errors.push_back(file + ": nothing was built");
        return nullptr;
    }
    Scene::Current().CommitBatch();
    return root;
}

// First pass of a clone: creates the objects and components without field values, parents before
// children. It records old to new in cc.map and lists (copy, source) pairs for the second pass.
void CloneCreate(GameObject* src, Transform* parent, CloneContext& cc, std::vector<std::pair<Component*, Component*>>& pairs) {
    const TypeInfo* tt = TypeRegistry::Get().TypeOf(src->transform());
    std::unique_ptr<Transform> t = tt && tt->makeTransform ? tt->makeTransform() : std::make_unique<Transform>();
    GameObject* dst = Scene::Current().NewGameObject(src->name, parent, std::move(t));
    dst->tag = src->tag;
    dst->layer = src->layer;
    if (!src->activeSelf()) dst->SetActive(false);
    cc.map[src] = dst;
    cc.map[src->transform()] = dst->transform();
    pairs.emplace_back(dst->transform(), src->transform());
    for (auto& c : src->components()) {
        // The transform was made with the object and is already mapped, so it must not be added
        // again.
        if (c.get() == src->transform()) continue;
        const TypeInfo* ti = TypeRegistry::Get().TypeOf(c.get());
        if (!ti || !ti->addTo) {
            Log::Warningf("Instantiate: a component of '{}' is not registered and was not copied", src->name);
            continue;
        }
        Component* copy = ti->addTo(dst);
        cc.map[c.get()] = copy;
        pairs.emplace_back(copy, c.get());
    }
    for (Transform* child : src->transform()->children()) CloneCreate(child->gameObject(), dst->transform(), cc, pairs);
}

} // namespace

GameObject* Prefab::Instantiate(const std::shared_ptr<PrefabAsset>& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is missing");
        return nullptr;
    }
    std::vector<std::string> errors;
    GameObject* go = BuildTree(*prefab, parent, errors, nullptr);
    if (!go) {
        LogErrors(errors);
        return nullptr;
    }
    go->name += "(Clone)";
    return go;
}

GameObject* Prefab::Instantiate(const std::shared_ptr<PrefabAsset>& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* go = Instantiate(prefab, parent);
    if (go) go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

GameObject* Prefab::Clone(GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the original is missing");
        return nullptr;
    }
    CloneContext cc;
    std::vector<std::pair<Component*, Component*>> pairs;
    Scene::Current().BeginBatch();
    CloneCreate(original, parent, cc, pairs);
    // Second pass: by now cc.map covers the whole tree, so a field copier can turn a reference to
    // any copied object or component into its counterpart. The walk along base also copies fields
    // registered on base types; a field without a copy function is left as created.
    for (auto& [dst, src] : pairs) {
        const TypeInfo* ti = TypeRegistry::Get().TypeOf(src);
        for (const TypeInfo* t = ti; t; t = t->base)
            for (const FieldInfo& f : t->fields.fields)
                if (f.copy) f.copy(static_cast<void*>(dst), static_cast<const void*>(src), cc);
    }
    Scene::Current().CommitBatch();
    GameObject* copy = static_cast<GameObject*>(cc.map[original]);
    copy->name = original->name + "(Clone)";
    return copy;
}

bool Prefab::LoadScene(std::string_view path) {
    // The first load of a scene is not checked apart: the check would build every object of
    // the file and throw them away, only to build them again here, and the scene is the
    // biggest file of a start. The build finds the same errors, and refuses the same way.
    bool checked = true;
    auto asset = Resources::LoadPrefabForBuild(path, checked);
    if (!asset) {
        Log::Errorf("LoadScene: '{}' could not be loaded", path);
        return false;
    }
    std::vector<std::string> errors;
    std::vector<GameObject*> roots;
    size_t buildErrors = 0;
    if (!BuildTree(*asset, nullptr, errors, &roots, &buildErrors)) {
        LogErrors(errors);
        // Only an asset that had not been checked gets the refusal message here, and only for real
        // build errors.
        if (!checked && buildErrors > 0) {
            LogRefused(*asset, buildErrors);
            Log::Errorf("LoadScene: '{}' could not be loaded", path);
        }
        return false;
    }
    // Reached only after a full build without errors, which stands in for the check.
    if (!checked) Resources::KeepChecked(asset);
    return true;
}

void Prefab::LogRefused(const PrefabAsset& asset, size_t errorCount) {
    Log::Errorf("{}.json: not loaded ({} error{})", asset.path, errorCount, errorCount == 1 ? "" : "s");
}

// Builds the whole asset as a trial and abandons the batch whatever the outcome. The steps mirror
// BuildTree, and LoadScene relies on both finding the same errors, so change them together. One
// difference: an empty "objects" list passes here but builds nothing there.
bool Prefab::Check(const PrefabAsset& asset, std::vector<std::string>& errors) {
    Builder b;
    b.nesting.push_back(asset.path);
    std::string file = asset.path + ".json";
    Scene::Current().BeginBatch();
    if (const PValue* objects = asset.root.Get("objects")) {
        if (!objects->IsArray()) b.errors.push_back(file + ": \"objects\" must be a list");
        else
            for (const PValue& node : objects->items) {
                const PValue* n = node.Get("name");
                BuildNode(node, nullptr, b, file, nullptr, n && n->IsString() ? n->text : "");
            }
        // The file's own references name scene paths: resolve them against what it made.
        for (auto& f : b.fixups)
            if (f.file == file) f.root = nullptr;
    } else {
        BuildNode(asset.root, nullptr, b, file, nullptr, asset.name());
    }
    if (b.errors.empty()) ResolveFixups(b);
    Scene::Current().AbandonBatch();
    errors.insert(errors.end(), b.errors.begin(), b.errors.end());
    return b.errors.empty();
}

#pragma once
// The registry of component types, records and enums that files may name.
//
// Each component type registers once, with its field table (what a prefab file may set)
// and its bound methods (what a button or an animation event in a file may call):
//
//   void Enemy::Reflect(TypeBuilder<Enemy>& t) {
//       t.Field("maxHP", &Enemy::maxHP);
//       t.Field("charObj", &Enemy::charObj);      // Ref<GameObject>: "#Ragdoll"
//       t.Method("AniAngry", &Enemy::AniAngry);
//   }
//   registry.Add<Enemy>("Enemy", &Enemy::Reflect).Base<Behaviour>();
//
// Field kinds follow the member's C++ type through FieldTraits<T>: bool, int, float,
// string, enums (by name or number), vectors, Color, Quaternion (Euler degrees), lists,
// nested records (a struct with `static void Reflect(RecordBuilder<S>&)`), references
// inside the same file (Ref<GameObject>, Ref<SomeComponent>: "#path/in/tree" or
// "#path:Type"), asset references (std::shared_ptr<Asset>: "@Image/..."), and event lists.
// Other modules add kinds by specialising FieldTraits (curves, materials).
#include "engine/resources/PValue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

class Resources;
struct TypeInfo;

// ---- load and clone contexts ----------------------------------------------------------

struct LoadContext {
    std::string file;                 // resource path, for messages
    std::string where;                // node / component / field being read
    std::vector<std::string>* errors = nullptr;
    GameObject* root = nullptr;       // what "#path" is relative to

    struct Fixup {
        GameObject* root;
        std::string target;           // "#a/b" or "#a/b:Type"
        std::string where;
        std::string file;
        std::function<bool(GameObject* go, Component* typed, std::string& err)> apply;
        std::string typeName;         // the ":Type" part, empty when absent
        const void* slot = nullptr;   // the field the reference is written to, when known
    };
    std::vector<Fixup>* fixups = nullptr;

    bool Error(const std::string& message) const;
    // Queues a reference to be resolved once the whole tree exists; `slot` is where `apply`
    // writes it.
    void DeferRef(std::string_view target, std::function<bool(GameObject*, Component*, std::string&)> apply,
                  const void* slot = nullptr) const;
    // Drops the queued references that would be written into [begin, end): a field read again
    // (a nested prefab's field overridden by its instance) must not be written by the first
    // reading, whose storage may be gone.
    void ForgetRefsIn(const void* begin, const void* end) const;
};

struct CloneContext {
    std::unordered_map<const Object*, Object*> map; // original -> copy, inside the cloned tree
    template <typename T> T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(static_cast<const Object*>(original));
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
};

// ---- methods bound by name ---------------------------------------------------------------

struct MethodArg {
    enum class Kind { None, Int, Float, String, Bool } kind = Kind::None;
    int i = 0;
    float f = 0;
    std::string s;
    bool b = false;
};

struct MethodInfo {
    std::string name;
    MethodArg::Kind argKind = MethodArg::Kind::None;
    std::function<void(Component*, const MethodArg&)> call;
};

// ---- fields ------------------------------------------------------------------------------

struct FieldInfo {
    std::string name;
    std::string kind;
    // `obj` is the Component* of a component field, or the record itself for a record field.
    std::function<bool(void* obj, const PValue& v, LoadContext& ctx)> read;
    std::function<void(void* dst, const void* src, CloneContext& cc)> copy;
};

struct FieldTable {
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, size_t> byName;
    const FieldInfo* Find(std::string_view name) const;
    void Add(FieldInfo f);
};

template <typename T, typename Enable = void> struct FieldTraits;

// ---- enums -------------------------------------------------------------------------------

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    bool Parse(const PValue& v, int& out) const;
    std::string NameOf(int value) const;
};

// ---- component types ----------------------------------------------------------------------

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    // The base's fields and methods are this type's too. It may be registered after this
    // one (the game's types before the engine's): the link is made when it comes.
    const TypeInfo* base = nullptr;
    std::type_index baseType = typeid(void);
    bool isTransform = false;
    FieldTable fields;
    std::vector<MethodInfo> methods;
    std::function<Component*(GameObject*)> addTo;                  // null for transforms
    std::function<std::unique_ptr<Transform>()> makeTransform;    // transforms only
    std::function<bool(const Component*)> isInstance;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    bool IsA(const TypeInfo* other) const;
};

template <typename C> class TypeBuilder;
template <typename S> class RecordBuilder;

class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <typename T> TypeBuilder<T> Add(std::string name, void (*reflect)(TypeBuilder<T>&) = nullptr);
    template <typename E> void AddEnum(std::string name, std::vector<std::pair<std::string, int>> values);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index t) const;
    template <typename T> const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }
    const EnumInfo* FindEnum(std::type_index t) const;
    // The registered type of a live component (its own or the nearest registered base).
    const TypeInfo* TypeOf(const Component* c) const;

private:
    friend class TypeBuilderBase;
    TypeInfo* Insert(std::unique_ptr<TypeInfo> t);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

// Calls the named method on every component of `go` that has it (animation events).
// Returns the number of calls made.
int SendMessage(GameObject* go, std::string_view method, const MethodArg& arg = {});

// ---- builders ------------------------------------------------------------------------------

namespace registry_detail {
template <typename Owner, typename M>
FieldInfo MakeField(std::string name, M Owner::*member, bool ownerIsComponent) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldTraits<M>::Kind();
    if (ownerIsComponent) {
        if constexpr (std::is_base_of_v<Component, Owner>) {
            f.read = [member](void* obj, const PValue& v, LoadContext& ctx) {
                Owner* o = static_cast<Owner*>(static_cast<Component*>(obj));
                return FieldTraits<M>::Read(v, o->*member, ctx);
            };
            f.copy = [member](void* dst, const void* src, CloneContext& cc) {
                Owner* d = static_cast<Owner*>(static_cast<Component*>(dst));
                const Owner* s = static_cast<const Owner*>(static_cast<const Component*>(src));
                FieldTraits<M>::Copy(s->*member, d->*member, cc);
            };
        }
    } else {
        f.read = [member](void* obj, const PValue& v, LoadContext& ctx) {
            return FieldTraits<M>::Read(v, static_cast<Owner*>(obj)->*member, ctx);
        };
        f.copy = [member](void* dst, const void* src, CloneContext& cc) {
            FieldTraits<M>::Copy(static_cast<const Owner*>(src)->*member, static_cast<Owner*>(dst)->*member, cc);
        };
    }
    return f;
}
} // namespace registry_detail

template <typename C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo* info) : info_(info) {}

    template <typename M> TypeBuilder& Field(std::string name, M C::*member) {
        info_->fields.Add(registry_detail::MakeField<C, M>(std::move(name), member, true));
        return *this;
    }

    // A value read and written through the class (for state that needs a setter call).
    template <typename V>
    TypeBuilder& Property(std::string name, std::function<V(const C&)> get, std::function<void(C&, const V&)> set) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<V>::Kind();
        f.read = [set](void* obj, const PValue& v, LoadContext& ctx) {
            V value{};
            if (!FieldTraits<V>::Read(v, value, ctx)) return false;
            set(*static_cast<C*>(static_cast<Component*>(obj)), value);
            return true;
        };
        f.copy = [get, set](void* dst, const void* src, CloneContext& cc) {
            V value{};
            FieldTraits<V>::Copy(get(*static_cast<const C*>(static_cast<const Component*>(src))), value, cc);
            set(*static_cast<C*>(static_cast<Component*>(dst)), value);
        };
        info_->fields.Add(std::move(f));
        return *this;
    }

    TypeBuilder& Method(std::string name, void (C::*m)()) {
        info_->methods.push_back({std::move(name), MethodArg::Kind::None,
                                  [m](Component* c, const MethodArg&) { (static_cast<C*>(c)->*m)(); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (C::*m)(int)) {
        info_->methods.push_back({std::move(name), MethodArg::Kind::Int,
                                  [m](Component* c, const MethodArg& a) { (static_cast<C*>(c)->*m)(a.i); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (C::*m)(float)) {
        info_->methods.push_back({std::move(name), MethodArg::Kind::Float,
                                  [m](Component* c, const MethodArg& a) { (static_cast<C*>(c)->*m)(a.f); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (C::*m)(bool)) {
        info_->methods.push_back({std::move(name), MethodArg::Kind::Bool,
                                  [m](Component* c, const MethodArg& a) { (static_cast<C*>(c)->*m)(a.b); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (C::*m)(const std::string&)) {
        info_->methods.push_back({std::move(name), MethodArg::Kind::String,
                                  [m](Component* c, const MethodArg& a) { (static_cast<C*>(c)->*m)(a.s); }});
        return *this;
    }

    template <typename B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, C>);
        info_->baseType = std::type_index(typeid(B));
        info_->base = TypeRegistry::Get().Find<B>();
        return *this;
    }

    TypeInfo* info() const { return info_; }

private:
    TypeInfo* info_;
};

template <typename S>
class RecordBuilder {
public:
    template <typename M> RecordBuilder& Field(std::string name, M S::*member) {
        table_.Add(registry_detail::MakeField<S, M>(std::move(name), member, false));
        return *this;
    }
    const FieldTable& table() const { return table_; }

private:
    FieldTable table_;
};

template <typename S> const FieldTable& RecordFields() {
    static const FieldTable table = [] {
        RecordBuilder<S> b;
        S::Reflect(b);
        return b.table();
    }();
    return table;
}

template <typename T>
TypeBuilder<T> TypeRegistry::Add(std::string name, void (*reflect)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>);
    if (auto it = byName_.find(name); it != byName_.end()) return TypeBuilder<T>(it->second);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = std::type_index(typeid(T));
    info->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    TypeInfo* raw = info.get();
    if constexpr (std::is_base_of_v<Transform, T>) {
        info->isTransform = true;
        info->makeTransform = [] { return std::make_unique<T>(); };
    } else if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info->addTo = [raw](GameObject* go) -> Component* {
            uint8_t hooks = 0;
            if constexpr (std::is_base_of_v<Behaviour, T>) hooks = Behaviour::HooksOf<T>();
            return go->AddComponentInstance(std::make_unique<T>(), hooks, raw);
        };
    }
    Insert(std::move(info));
    TypeBuilder<T> b(raw);
    if (reflect) reflect(b);
    return b;
}

template <typename E>
void TypeRegistry::AddEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
    enums_[std::type_index(typeid(E))] = EnumInfo{std::move(name), std::move(values)};
}

// ---- field traits --------------------------------------------------------------------------

namespace registry_detail {
bool ReadNumber(const PValue& v, double& out, LoadContext& ctx, const char* what);
bool ReadFloats(const PValue& v, float* out, int n, LoadContext& ctx, const char* what);
}

template <> struct FieldTraits<bool> {
    static const char* Kind() { return "bool"; }
    static bool Read(const PValue& v, bool& out, LoadContext& ctx) {
        if (v.IsBool()) { out = v.boolean; return true; }
        if (v.IsNumber() && (v.number == 0 || v.number == 1)) { out = v.number != 0; return true; }
        return ctx.Error("expected true or false, got " + v.Describe());
    }
    static void Copy(const bool& s, bool& d, CloneContext&) { d = s; }
};

template <> struct FieldTraits<int> {
    static const char* Kind() { return "int"; }
    static bool Read(const PValue& v, int& out, LoadContext& ctx) {
        if (!v.IsNumber() || !v.integral) return ctx.Error("expected a whole number, got " + v.Describe());
        if (!v.IsInt()) return ctx.Error("the whole number " + v.Describe() + " is out of range");
        out = static_cast<int>(v.number);
        return true;
    }
    static void Copy(const int& s, int& d, CloneContext&) { d = s; }
};

template <> struct FieldTraits<float> {
    static const char* Kind() { return "float"; }
    static bool Read(const PValue& v, float& out, LoadContext& ctx) {
        double d = 0;
        if (!registry_detail::ReadNumber(v, d, ctx, "a number")) return false;
        out = static_cast<float>(d);
        return true;
    }
    static void Copy(const float& s, float& d, CloneContext&) { d = s; }
};

template <> struct FieldTraits<std::string> {
    static const char* Kind() { return "string"; }
    static bool Read(const PValue& v, std::string& out, LoadContext& ctx) {
        if (!v.IsString()) return ctx.Error("expected a string, got " + v.Describe());
        out = v.text;
        return true;
    }
    static void Copy(const std::string& s, std::string& d, CloneContext&) { d = s; }
};

template <> struct FieldTraits<Vector2> {
    static const char* Kind() { return "vector2"; }
    static bool Read(const PValue& v, Vector2& out, LoadContext& ctx) { return registry_detail::ReadFloats(v, &out.x, 2, ctx, "[x, y]"); }
    static void Copy(const Vector2& s, Vector2& d, CloneContext&) { d = s; }
};
template <> struct FieldTraits<Vector3> {
    static const char* Kind() { return "vector3"; }
    static bool Read(const PValue& v, Vector3& out, LoadContext& ctx) { return registry_detail::ReadFloats(v, &out.x, 3, ctx, "[x, y, z]"); }
    static void Copy(const Vector3& s, Vector3& d, CloneContext&) { d = s; }
};
template <> struct FieldTraits<Vector4> {
    static const char* Kind() { return "vector4"; }
    static bool Read(const PValue& v, Vector4& out, LoadContext& ctx) { return registry_detail::ReadFloats(v, &out.x, 4, ctx, "[x, y, z, w]"); }
    static void Copy(const Vector4& s, Vector4& d, CloneContext&) { d = s; }
};
template <> struct FieldTraits<Color> {
    static const char* Kind() { return "color"; }
    // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    static bool Read(const PValue& v, Color& out, LoadContext& ctx);
    static void Copy(const Color& s, Color& d, CloneContext&) { d = s; }
};
template <> struct FieldTraits<Quaternion> {
    static const char* Kind() { return "rotation"; }
    // Euler angles in degrees: [x, y, z], or a single number for z.
    static bool Read(const PValue& v, Quaternion& out, LoadContext& ctx);
    static void Copy(const Quaternion& s, Quaternion& d, CloneContext&) { d = s; }
};

template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* Kind() { return "enum"; }
    static bool Read(const PValue& v, E& out, LoadContext& ctx) {
        const EnumInfo* info = TypeRegistry::Get().FindEnum(std::type_index(typeid(E)));
        int value = 0;
        if (!info) {
            if (v.IsInt()) { out = static_cast<E>(static_cast<int>(v.number)); return true; }
            return ctx.Error("enum type is not registered; give a number, got " + v.Describe());
        }
        if (!info->Parse(v, value)) {
            std::string names;
            for (auto& [n, x] : info->values) names += (names.empty() ? "" : ", ") + n;
            return ctx.Error(fmt::format("not a {} ({}): {}", info->name, names, v.Describe()));
        }
        out = static_cast<E>(value);
        return true;
    }
    static void Copy(const E& s, E& d, CloneContext&) { d = s; }
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static std::string KindName() { return std::string("list of ") + FieldTraits<T>::Kind(); }
    static const char* Kind() {
        static const std::string k = KindName();
        return k.c_str();
    }
    static bool Read(const PValue& v, std::vector<T>& out, LoadContext& ctx) {
        if (!v.IsArray()) return ctx.Error("expected a list, got " + v.Describe());
        // Sized before reading: deferred references keep pointers to the elements. Those of an
        // earlier reading point into the storage given up here.
        if (!out.empty()) ctx.ForgetRefsIn(out.data(), out.data() + out.size());
        out.clear();
        out.resize(v.items.size());
        bool ok = true;
        std::string where = ctx.where;
        for (size_t i = 0; i < v.items.size(); ++i) {
            ctx.where = where + "[" + std::to_string(i) + "]";
            ok = FieldTraits<T>::Read(v.items[i], out[i], ctx) && ok;
        }
        ctx.where = where;
        return ok;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, CloneContext& cc) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(s[i], d[i], cc);
    }
};

// std::vector<bool> has no element references; store bool lists as vector<char> if needed.

namespace registry_detail {
// Splits "#a/b:Type" into the path and the type name; false when it is not a reference.
bool ParseRefTarget(std::string_view text, std::string& path, std::string& type);
}

template <typename T>
struct FieldTraits<Ref<T>> {
    static const char* Kind() { return "reference"; }
    static bool Read(const PValue& v, Ref<T>& out, LoadContext& ctx) {
        ctx.ForgetRefsIn(&out, &out + 1); // read again: the last reading decides
        out.reset();
        if (v.IsNull()) return true;
        if (!v.IsString() || v.text.empty() || v.text[0] != '#')
            return ctx.Error("expected a reference \"#path\" or null, got " + v.Describe());
        Ref<T>* slot = &out;
        ctx.DeferRef(v.text, [slot](GameObject* go, Component* typed, std::string& err) {
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = Ref<GameObject>(go);
                (void)typed;
            } else if constexpr (std::is_same_v<T, Transform>) {
                *slot = Ref<Transform>(go->transform());
                (void)typed;
            } else {
                T* c = typed ? dynamic_cast<T*>(typed) : go->GetComponent<T>();
                if (!c) {
                    err = typed ? "the named component is not of the field's type" : "no component of the field's type there";
                    return false;
                }
                *slot = Ref<T>(c);
            }
            return true;
        }, slot);
        return true;
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, CloneContext& cc) { d = Ref<T>(cc.Remap(s.get())); }
};

// Nested records: a struct with `static void Reflect(RecordBuilder<S>&)`.
template <typename S>
struct FieldTraits<S, std::enable_if_t<std::is_class_v<S> && std::is_same_v<decltype(&S::Reflect), void (*)(RecordBuilder<S>&)>>> {
    static const char* Kind() { return "record"; }
    static bool Read(const PValue& v, S& out, LoadContext& ctx) {
        if (!v.IsObject()) return ctx.Error("expected an object, got " + v.Describe());
        const FieldTable& table = RecordFields<S>();
        bool ok = true;
        std::string where = ctx.where;
        for (auto& [key, value] : v.members) {
            ctx.where = where + "." + key;
            const FieldInfo* f = table.Find(key);
            if (!f) {
                ok = ctx.Error("unknown field '" + key + "'") && ok;
                continue;
            }
            ok = f->read(&out, value, ctx) && ok;
        }
        ctx.where = where;
        return ok;
    }
    static void Copy(const S& s, S& d, CloneContext& cc) {
        for (const FieldInfo& f : RecordFields<S>().fields) f.copy(&d, &s, cc);
    }
};

// Assets by resource path: "@Image/Punch/Punch_02".
namespace registry_detail {
std::shared_ptr<void> LoadAssetErased(std::type_index type, const std::string& path);
bool AssetTypeKnown(std::type_index type);
}

template <typename A>
struct FieldTraits<std::shared_ptr<A>> {
    static const char* Kind() { return "asset"; }
    static bool Read(const PValue& v, std::shared_ptr<A>& out, LoadContext& ctx) {
        out.reset();
        if (v.IsNull()) return true;
        if (!v.IsString() || v.text.size() < 2 || v.text[0] != '@')
            return ctx.Error("expected an asset \"@Path/Name\" or null, got " + v.Describe());
        auto p = registry_detail::LoadAssetErased(std::type_index(typeid(A)), v.text.substr(1));
        if (!p) return ctx.Error("asset not found: " + v.text);
        out = std::static_pointer_cast<A>(p);
        return true;
    }
    static void Copy(const std::shared_ptr<A>& s, std::shared_ptr<A>& d, CloneContext&) { d = s; }
};

/*
 * Holds the registered component types with their fields, methods and enums, and converts parsed
 * JSON values into field values. Lookups by name start at a type and climb its base links, so a
 * derived type's entry hides a base's of the same name. Readers report through a LoadContext,
 * which either collects errors or logs them, and which stores references to objects as fixups to
 * be applied later. SendMessage uses the same type records to call a method by name on a live
 * object's components.
 */
#include "engine/resources/TypeRegistry.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Log.h"

#include <cstdio>
#include <functional>

// Returns false so that a reader can report and fail in one statement. The line reads "file:
// where: message", with the middle part left out when `where` is empty. Without an error list the
// line goes straight to the log.
bool LoadContext::Error(const std::string& message) const {
    std::string line = file + ": " + (where.empty() ? std::string() : where + ": ") + message;
    if (errors) errors->push_back(line);
    else Log::Error(line);
    return false;
}

// Queues `apply` with the place it came from, so that a later failure can still name file and
// field. A context without a fixup list refuses references with an error.
void LoadContext::DeferRef(std::string_view target, std::function<bool(GameObject*, Component*, std::string&)> apply,
                           const void* slot) const {
    if (!fixups) {
        Error("references are not allowed here");
        return;
    }
    std::string path, type;
    registry_detail::ParseRefTarget(target, path, type);
    fixups->push_back(Fixup{root, std::string(target), where, file, std::move(apply), type, slot});
}

// Drops queued references whose slot lies in [begin, end), `end` itself excluded. Fixups with a
// null slot are kept.
void LoadContext::ForgetRefsIn(const void* begin, const void* end) const {
    if (!fixups) return;
    const auto* b = static_cast<const char*>(begin);
    const auto* e = static_cast<const char*>(end);
    std::erase_if(*fixups, [&](const Fixup& f) {
        const auto* s = static_cast<const char*>(f.slot);
        // std::less gives a total order even for pointers into unrelated objects, which the
        // built-in < does not promise.
        return s && std::less_equal<>()(b, s) && std::less<>()(s, e);
    });
}

const FieldInfo* FieldTable::Find(std::string_view name) const {
    auto it = byName.find(std::string(name));
    return it == byName.end() ? nullptr : &fields[it->second];
}

// A field with a known name is overwritten in place, so its index and its position in the order
// stay the same.
void FieldTable::Add(FieldInfo f) {
    auto it = byName.find(f.name);
    if (it != byName.end()) {
        fields[it->second] = std::move(f);
        return;
    }
    // Must come before the push: the present size is the index the new field will get, and the
    // move empties `f`.
    byName[f.name] = fields.size();
    fields.push_back(std::move(f));
}

// A number is accepted only if it is one of the listed values, so a combination of flags without
// its own entry is refused. Names must match exactly, case included. `out` is untouched on
// failure.
bool EnumInfo::Parse(const PValue& v, int& out) const {
    if (v.IsInt()) {
        int n = static_cast<int>(v.number);
        for (auto& [name, value] : values)
            if (value == n) {
                out = n;
                return true;
            }
        return false;
    }
    if (v.IsString()) {
        for (auto& [name, value] : values)
            if (name == v.text) {
                out = value;
                return true;
            }
    }
    return false;
}

// The first name wins when several share a value; an unlisted value comes back as its digits.
std::string EnumInfo::NameOf(int value) const {
    for (auto& [name, v] : values)
        if (v == value) return name;
    return std::to_string(value);
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (const FieldInfo* f = t->fields.Find(n)) return f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

// A type counts as its own kind. Types are compared by address, and a null `other` gives false.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry r;
    return r;
}

// The maps hold plain pointers to the TypeInfo, which stay valid as types_ grows because the
// unique_ptr moves, not the object.
TypeInfo* TypeRegistry::Insert(std::unique_ptr<TypeInfo> t) {
    TypeInfo* raw = t.get();
    byName_[raw->name] = raw;
    byType_[raw->type] = raw;
    types_.push_back(std::move(t));
    // Types that named this one as their base before it was registered.
    for (auto& other : types_)
        if (other->baseType == raw->type) other->base = raw;
    return raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index t) const {
    auto it = enums_.find(t);
    return it == enums_.end() ? nullptr : &it->second;
}

// Tries the type recorded on the component, then its exact C++ class, and only then scans the
// registry. Null when nothing registered fits.
const TypeInfo* TypeRegistry::TypeOf(const Component* c) const {
    if (!c) return nullptr;
    if (c->typeInfo()) return c->typeInfo();
    if (const TypeInfo* t = Find(std::type_index(typeid(*c)))) return t;
    // The most derived registered type the component is an instance of.
    const TypeInfo* best = nullptr;
    // Ends at the most derived match whatever the registration order. With B derived from A and
    // both matching, B replaces A if A came first, and A cannot replace B because A is not a B.
    for (auto& t : types_)
        if (t->isInstance && t->isInstance(c) && (!best || t->IsA(best))) best = t.get();
    return best;
}

// Returns the number of calls made. Behaviours that are disabled or inactive are skipped;
// components that are not Behaviours have no such state and are called regardless.
int SendMessage(GameObject* go, std::string_view method, const MethodArg& arg) {
    if (!go) return 0;
    int calls = 0;
    // A called method may add or remove components, so the loop walks a copy of the list.
    // Components added meanwhile do not get this message.
    std::vector<Component*> comps;
    for (auto& c : go->components()) comps.push_back(c.get());
    // Read up front, because a called method may destroy the object and the id is needed to find
    // that out.
    int id = go->GetInstanceID();
    for (Component* c : comps) {
        if (!Object::IsAlive(id, go)) break;
        if (!Object::IsAlive(c->GetInstanceID(), c)) continue;
        const TypeInfo* t = TypeRegistry::Get().TypeOf(c);
        if (!t) continue;
        if (const MethodInfo* m = t->FindMethod(method)) {
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
            m->call(c, arg);
            ++calls;
        }
    }
    return calls;
}

namespace registry_detail {

bool ReadNumber(const PValue& v, double& out, LoadContext& ctx, const char* what) {
    if (!v.IsNumber()) return ctx.Error(std::string("expected ") + what + ", got " + v.Describe());
    out = v.number;
    return true;
}

// Fills `n` floats, at most 4, from an array of exactly `n` numbers or from an object with x, y,
// z, w members. `out` may be partly written when this fails.
bool ReadFloats(const PValue& v, float* out, int n, LoadContext& ctx, const char* what) {
    if (v.IsArray()) {
        if (static_cast<int>(v.items.size()) != n)
            return ctx.Error(fmt::format("expected {} ({} numbers), got {}", what, n, v.Describe()));
        for (int i = 0; i < n; ++i) {
            if (!v.items[static_cast<size_t>(i)].IsNumber())
                return ctx.Error(fmt::format("expected {}, element {} is {}", what, i, v.items[static_cast<size_t>(i)].Describe()));
            out[i] = static_cast<float>(v.items[static_cast<size_t>(i)].number);
        }
        return true;
    }
    if (v.IsObject()) {
        static const char* names[] = {"x", "y", "z", "w"};
        for (int i = 0; i < n; ++i) {
            const PValue* e = v.Get(names[i]);
            // A member left out becomes 0: {"y": 2} with n = 3 gives 0, 2, 0.
            out[i] = e && e->IsNumber() ? static_cast<float>(e->number) : 0.0f;
        }
        // The loop above turns a non-number into 0 and ignores other names; this one makes both an
        // error, such as "w" when n is 3.
        for (auto& [k, e] : v.members) {
            bool known = false;
            for (int i = 0; i < n; ++i) known = known || k == names[i];
            if (!known || !e.IsNumber()) return ctx.Error(fmt::format("expected {}, got member '{}'", what, k));
        }
        return true;
    }
    return ctx.Error(fmt::format("expected {}, got {}", what, v.Describe()));
}

// Splits "#Body/Hand:Collider" into path "Body/Hand" and type "Collider"; without a colon the type
// is empty. Text that does not start with '#' returns false and leaves both outputs as they were.
bool ParseRefTarget(std::string_view text, std::string& path, std::string& type) {
    if (text.empty() || text[0] != '#') return false;
    text.remove_prefix(1);
    size_t colon = text.find(':');
    path = std::string(text.substr(0, colon));
    type = colon == std::string_view::npos ? std::string() : std::string(text.substr(colon + 1));
    return true;
}

std::shared_ptr<void> LoadAssetErased(std::type_index type, const std::string& path) {
    return Resources::LoadErased(type, path);
}

bool AssetTypeKnown(std::type_index type) { return Resources::HasLoader(type); }

} // namespace registry_detail

namespace {
// Returns -1 for a character that is not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

// `out` is set only once the whole value has been read, so a bad colour leaves it unchanged.
bool FieldTraits<Color>::Read(const PValue& v, Color& out, LoadContext& ctx) {
    if (v.IsString()) {
        const std::string& s = v.text;
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            // Each round reads two digits: 7 characters give three rounds, 9 give four, and
            // without the fourth alpha stays 1. "#ff8000" becomes 1, 128/255 (about 0.5), 0, 1.
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
                if (hi < 0 || lo < 0) return ctx.Error("bad colour " + s);
                c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            out = Color(c[0], c[1], c[2], c[3]);
            return true;
        }
        return ctx.Error("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)], got " + v.Describe());
    }
    if (v.IsArray() && (v.items.size() == 3 || v.items.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.items.size(); ++i) {
            if (!v.items[i].IsNumber()) return ctx.Error("colour components must be numbers");
            // Array components are taken as they are, not divided by 255, so 1 is full strength
            // here.
            c[i] = static_cast<float>(v.items[i].number);
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    return ctx.Error("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)], got " + v.Describe());
}

bool FieldTraits<Quaternion>::Read(const PValue& v, Quaternion& out, LoadContext& ctx) {
    // A single number is a turn about z, the short form for 2D poses.
    if (v.IsNumber()) {
        out = Quat::Euler(0, 0, static_cast<float>(v.number));
        return true;
    }
    Vector3 e;
    // Passing &e.x relies on Vector3 holding x, y and z as three floats in a row. The object form
    // works too: {"z": 90} means the same as 90.
    if (!registry_detail::ReadFloats(v, &e.x, 3, ctx, "Euler angles [x, y, z]")) return false;
    out = Quat::Euler(e);
    return true;
}

#include "engine/resources/PValue.h"

#include <nlohmann/json.hpp>

#include "engine/resources/JsonNesting.h"

#include <cmath>
#include <limits>
#include <fmt/format.h>

PValue::PValue() = default;
PValue::PValue(const PValue&) = default;
PValue::PValue(PValue&&) noexcept = default;
PValue& PValue::operator=(const PValue&) = default;
PValue& PValue::operator=(PValue&&) noexcept = default;
PValue::~PValue() = default;

namespace {
using json = nlohmann::ordered_json;

// The engine reads numbers as floats and ints: a number beyond the float range could only
// turn into infinity (or undefined behaviour) at the reader, so it is refused here, once.
constexpr double kLargestNumber = std::numeric_limits<float>::max();

// Recursive, so only for values whose nesting was bounded before parsing. False (with
// `error` set) at the first number out of range.
bool FromJson(const json& j, PValue& v, std::string& error) {
    switch (j.type()) {
    case json::value_t::null: break;
    case json::value_t::boolean: v.kind = PValue::Kind::Bool; v.boolean = j.get<bool>(); break;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        v.kind = PValue::Kind::Number;
        v.number = j.get<double>();
        v.integral = j.type() != json::value_t::number_float;
        if (!(std::fabs(v.number) <= kLargestNumber)) {
            error = fmt::format("the number {} is out of range (at most {:g} either way)", j.dump(), kLargestNumber);
            return false;
        }
        break;
    case json::value_t::string: v.kind = PValue::Kind::String; v.text = j.get<std::string>(); break;
    case json::value_t::array:
        v.kind = PValue::Kind::Array;
        v.items.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FromJson(j[i], v.items[i], error)) return false;
        break;
    case json::value_t::object:
        v.kind = PValue::Kind::Object;
        v.members.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it) {
            v.members.emplace_back(it.key(), PValue());
            if (!FromJson(it.value(), v.members.back().second, error)) return false;
        }
        break;
    default: break;
    }
    return true;
}

json ToJsonValue(const PValue& v) {
    switch (v.kind) {
    case PValue::Kind::Null: return nullptr;
    case PValue::Kind::Bool: return v.boolean;
    case PValue::Kind::Number:
        if (v.integral && std::fabs(v.number) < 9e15) return static_cast<long long>(v.number);
        return v.number;
    case PValue::Kind::String: return v.text;
    case PValue::Kind::Array: {
        json a = json::array();
        for (auto& e : v.items) a.push_back(ToJsonValue(e));
        return a;
    }
    case PValue::Kind::Object: {
        json o = json::object();
        for (auto& [k, e] : v.members) o[k] = ToJsonValue(e);
        return o;
    }
    }
    return nullptr;
}
} // namespace

const PValue* PValue::Get(std::string_view key) const {
    for (auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

PValue* PValue::GetMutable(std::string_view key) {
    for (auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

void PValue::Set(std::string key, PValue v) {
    kind = Kind::Object;
    if (PValue* e = GetMutable(key)) *e = std::move(v);
    else members.emplace_back(std::move(key), std::move(v));
}

std::string PValue::Describe() const {
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return boolean ? "true" : "false";
    case Kind::Number: return fmt::format("number {}", number);
    case Kind::String: return fmt::format("string \"{}\"", text);
    case Kind::Array: return fmt::format("array of {}", items.size());
    case Kind::Object: return "object";
    }
    return "value";
}

PValue PValue::MakeString(std::string s) {
    PValue v;
    v.kind = Kind::String;
    v.text = std::move(s);
    return v;
}

PValue PValue::MakeNumber(double d) {
    PValue v;
    v.kind = Kind::Number;
    v.number = d;
    v.integral = std::floor(d) == d;
    return v;
}

PValue PValue::MakeBool(bool b) {
    PValue v;
    v.kind = Kind::Bool;
    v.boolean = b;
    return v;
}

bool PValue::ParseJson(std::string_view text, PValue& out, std::string& error) {
    size_t offset = 0;
    if (!JsonNesting::Within(text, JsonNesting::kMaxDepth, offset)) {
        error = fmt::format("nested deeper than {} levels at byte {}", JsonNesting::kMaxDepth, offset);
        return false;
    }
    // Every error of the parser (syntax, a number too big for a double, ...) is an answer,
    // never an exception out of here.
    json j;
    try {
        j = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::exception& e) {
        error = e.what();
        return false;
    }
    PValue v;
    if (!FromJson(j, v, error)) return false;
    out = std::move(v);
    return true;
}

bool PValue::IsInt() const {
    return kind == Kind::Number && integral && number >= std::numeric_limits<int>::min() &&
           number <= std::numeric_limits<int>::max();
}

std::string PValue::ToJson() const { return ToJsonValue(*this).dump(); }

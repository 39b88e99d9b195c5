#include "engine/resources/PValue.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fmt/format.h>

PValue::PValue() = default;
PValue::PValue(const PValue&) = default;
PValue::PValue(PValue&&) noexcept = default;
PValue& PValue::operator=(const PValue&) = default;
PValue& PValue::operator=(PValue&&) noexcept = default;
PValue::~PValue() = default;

namespace {
using json = nlohmann::ordered_json;

PValue FromJson(const json& j) {
    PValue v;
    switch (j.type()) {
    case json::value_t::null: break;
    case json::value_t::boolean: v.kind = PValue::Kind::Bool; v.boolean = j.get<bool>(); break;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        v.kind = PValue::Kind::Number;
        v.number = j.get<double>();
        v.integral = true;
        break;
    case json::value_t::number_float: v.kind = PValue::Kind::Number; v.number = j.get<double>(); break;
    case json::value_t::string: v.kind = PValue::Kind::String; v.text = j.get<std::string>(); break;
    case json::value_t::array:
        v.kind = PValue::Kind::Array;
        v.items.reserve(j.size());
        for (auto& e : j) v.items.push_back(FromJson(e));
        break;
    case json::value_t::object:
        v.kind = PValue::Kind::Object;
        v.members.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it) v.members.emplace_back(it.key(), FromJson(it.value()));
        break;
    default: break;
    }
    return v;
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
    try {
        json j = json::parse(text.begin(), text.end(), nullptr, true, true);
        out = FromJson(j);
        return true;
    } catch (const json::parse_error& e) {
        error = e.what();
        return false;
    }
}

std::string PValue::ToJson() const { return ToJsonValue(*this).dump(); }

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

// Builds the value straight from the parser's events, without a JSON tree in between (the
// start scene is most of a megabyte). It answers as the tree did: a key given twice keeps its
// first place and its last value, and a syntax error anywhere wins over a number out of range.
class PValueBuilder {
public:
    explicit PValueBuilder(PValue& root) : root_(root) {}

    bool null() {
        Next();
        return true;
    }
    bool boolean(bool b) {
        PValue& v = Next();
        v.kind = PValue::Kind::Bool;
        v.boolean = b;
        return true;
    }
    bool number_integer(json::number_integer_t n) { return Number(static_cast<double>(n), true); }
    bool number_unsigned(json::number_unsigned_t n) { return Number(static_cast<double>(n), true); }
    bool number_float(json::number_float_t n, const json::string_t&) { return Number(n, false); }
    bool string(json::string_t& s) {
        PValue& v = Next();
        v.kind = PValue::Kind::String;
        v.text = std::move(s);
        return true;
    }
    bool binary(json::binary_t&) {
        Next();
        return true;
    }
    bool start_object(std::size_t) {
        PValue& v = Next();
        v.kind = PValue::Kind::Object;
        open_.push_back(&v);
        return true;
    }
    bool key(json::string_t& k) {
        std::vector<std::pair<std::string, PValue>>& members = open_.back()->members;
        for (auto& [name, value] : members)
            if (name == k) {
                value = PValue();
                pending_ = &value;
                return true;
            }
        members.emplace_back(std::move(k), PValue());
        pending_ = &members.back().second;
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        PValue& v = Next();
        v.kind = PValue::Kind::Array;
        open_.push_back(&v);
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        syntaxError = e.what();
        return false;
    }

    std::string syntaxError; // the parser's own message
    std::string rangeError;  // the first number beyond the float range

private:
    // Where the value just read goes: the root, the next item of the open array, or the
    // member whose key came last.
    PValue& Next() {
        if (open_.empty()) return root_;
        PValue* top = open_.back();
        if (top->kind == PValue::Kind::Array) return top->items.emplace_back();
        return *pending_;
    }
    bool Number(double d, bool integral) {
        PValue& v = Next();
        v.kind = PValue::Kind::Number;
        v.number = d;
        v.integral = integral;
        if (!(std::fabs(d) <= kLargestNumber) && rangeError.empty())
            rangeError = fmt::format("the number {} is out of range (at most {:g} either way)", json(d).dump(), kLargestNumber);
        return true;
    }

    PValue& root_;
    std::vector<PValue*> open_; // the arrays and objects being read, innermost last
    PValue* pending_ = nullptr;
};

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
    PValue v;
    PValueBuilder builder(v);
    bool parsed = false;
    try {
        parsed = json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true, true);
    } catch (const json::exception& e) {
        error = e.what();
        return false;
    }
    if (!parsed) {
        error = builder.syntaxError.empty() ? "parse error" : builder.syntaxError;
        return false;
    }
    if (!builder.rangeError.empty()) {
        error = builder.rangeError;
        return false;
    }
    out = std::move(v);
    return true;
}

bool PValue::IsInt() const {
    return kind == Kind::Number && integral && number >= std::numeric_limits<int>::min() &&
           number <= std::numeric_limits<int>::max();
}

std::string PValue::ToJson() const { return ToJsonValue(*this).dump(); }

#include "engine/resources/PValue.h"

#include <nlohmann/json.hpp>

#include "engine/resources/JsonNesting.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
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
    bool start_object(std::size_t) { return Open(PValue::Kind::Object); }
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
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(PValue::Kind::Array); }
    bool end_array() { return Close(); }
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
    bool Open(PValue::Kind kind) {
        PValue& v = Next();
        v.kind = kind;
        open_.push_back(&v);
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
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

// The plain JSON the game's files are written in, read several times faster than by the
// general parser, into the same builder events. It takes only what that parser takes and
// reads the same way (the same number conversions); at anything else (a comment, a \u
// escape, a byte order mark, any error) it gives up, and the text is read again by the
// general parser, whose answer or message stands.
class PlainJsonReader {
public:
    PlainJsonReader(std::string_view text, PValueBuilder& builder) : p_(text.data()), end_(text.data() + text.size()), b_(builder) {}

    bool Read() {
        SkipSpace();
        if (!Value()) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool Take(char c) {
        if (p_ >= end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Nesting is bounded before reading (JsonNesting), so the recursion is too.
    bool Value() {
        if (p_ >= end_) return false;
        switch (*p_) {
        case '{': return Object();
        case '[': return Array();
        case '"': {
            json::string_t text;
            return String(text) && b_.string(text);
        }
        case 't': return Word("true") && b_.boolean(true);
        case 'f': return Word("false") && b_.boolean(false);
        case 'n': return Word("null") && b_.null();
        default: return Number();
        }
    }
    bool Word(std::string_view w) {
        if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }
    bool Object() {
        ++p_;
        b_.start_object(static_cast<std::size_t>(-1));
        SkipSpace();
        if (Take('}')) return b_.end_object();
        while (true) {
            json::string_t key;
            if (p_ >= end_ || *p_ != '"' || !String(key)) return false;
            b_.key(key);
            SkipSpace();
            if (!Take(':')) return false;
            SkipSpace();
            if (!Value()) return false;
            SkipSpace();
            if (Take('}')) return b_.end_object();
            if (!Take(',')) return false;
            SkipSpace();
        }
    }
    bool Array() {
        ++p_;
        b_.start_array(static_cast<std::size_t>(-1));
        SkipSpace();
        if (Take(']')) return b_.end_array();
        while (true) {
            if (!Value()) return false;
            SkipSpace();
            if (Take(']')) return b_.end_array();
            if (!Take(',')) return false;
            SkipSpace();
        }
    }
    // Well-formed UTF-8 as the general parser checks it (no overlong forms, no surrogates).
    bool Utf8(std::string& out) {
        const auto* u = reinterpret_cast<const unsigned char*>(p_);
        const size_t left = static_cast<size_t>(end_ - p_);
        const unsigned char b = u[0];
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) len = 2;
        else if (b == 0xE0) len = 3, lo = 0xA0;
        else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) len = 3;
        else if (b == 0xED) len = 3, hi = 0x9F;
        else if (b == 0xF0) len = 4, lo = 0x90;
        else if (b >= 0xF1 && b <= 0xF3) len = 4;
        else if (b == 0xF4) len = 4, hi = 0x8F;
        else return false;
        if (left < len || u[1] < lo || u[1] > hi) return false;
        for (size_t i = 2; i < len; ++i)
            if (u[i] < 0x80 || u[i] > 0xBF) return false;
        out.append(p_, len);
        p_ += len;
        return true;
    }
    bool String(std::string& out) {
        ++p_;
        while (p_ < end_) {
            const char* run = p_;
            while (p_ < end_ && static_cast<unsigned char>(*p_) >= 0x20 && static_cast<unsigned char>(*p_) < 0x80 && *p_ != '"' && *p_ != '\\')
                ++p_;
            out.append(run, static_cast<size_t>(p_ - run));
            if (p_ >= end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!Utf8(out)) return false;
                continue;
            }
            // A backslash: the short escapes; \u is left to the general parser.
            if (++p_ >= end_) return false;
            switch (*p_) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: return false;
            }
            ++p_;
        }
        return false;
    }
    // The general parser's conversions: a whole number through strtoull (strtoll when
    // negative), and when it does not fit, or has a fraction or exponent, through strtod.
    bool Number() {
        const char* start = p_;
        const bool negative = Take('-');
        if (p_ >= end_) return false;
        if (*p_ == '0') ++p_;
        else if (*p_ >= '1' && *p_ <= '9')
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        else return false;
        bool whole = true;
        if (p_ < end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (p_ >= end_ || !IsDigit(*p_)) return false;
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ >= end_ || !IsDigit(*p_)) return false;
            while (p_ < end_ && IsDigit(*p_)) ++p_;
        }
        token_.assign(start, static_cast<size_t>(p_ - start));
        char* endp = nullptr;
        if (whole) {
            errno = 0;
            if (negative) {
                const long long n = std::strtoll(token_.c_str(), &endp, 10);
                if (errno == 0 && endp == token_.c_str() + token_.size()) return b_.number_integer(n);
            } else {
                const unsigned long long n = std::strtoull(token_.c_str(), &endp, 10);
                if (errno == 0 && endp == token_.c_str() + token_.size()) return b_.number_unsigned(n);
            }
        }
        const char point = *std::localeconv()->decimal_point;
        if (point != '.')
            for (char& c : token_)
                if (c == '.') c = point;
        const double d = std::strtod(token_.c_str(), &endp);
        if (endp != token_.c_str() + token_.size() || !std::isfinite(d)) return false;
        return b_.number_float(d, token_);
    }

    const char* p_;
    const char* end_;
    PValueBuilder& b_;
    std::string token_;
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
    {
        PValue plain;
        PValueBuilder builder(plain);
        if (PlainJsonReader(text, builder).Read() && builder.rangeError.empty()) {
            out = std::move(plain);
            return true;
        }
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

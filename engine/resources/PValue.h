#pragma once
// A parsed data value (the content of a prefab or scene file). The JSON parser stays in
// one translation unit; everything else reads these.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    bool integral = false; // the number was written without fraction or exponent
    std::string text;
    std::vector<PValue> items;                            // Array
    std::vector<std::pair<std::string, PValue>> members;  // Object, in file order

    // Defined where PValue is complete: clang with libstdc++ instantiates the members'
    // destructors from inline special members while the pair's PValue is still incomplete.
    PValue();
    PValue(const PValue&);
    PValue(PValue&&) noexcept;
    PValue& operator=(const PValue&);
    PValue& operator=(PValue&&) noexcept;
    ~PValue();

    bool IsNull() const { return kind == Kind::Null; }
    bool IsBool() const { return kind == Kind::Bool; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsObject() const { return kind == Kind::Object; }
    // A whole number that fits an int (readers of int fields cast only these).
    bool IsInt() const;

    const PValue* Get(std::string_view key) const;
    PValue* GetMutable(std::string_view key);
    // Sets (or adds) a member of an object value.
    void Set(std::string key, PValue v);

    // "number 3", "string \"x\"", "array of 2", ... for error messages.
    std::string Describe() const;

    static PValue MakeString(std::string s);
    static PValue MakeNumber(double d);
    static PValue MakeBool(bool b);

    // JSON text to value; false with a message (offset and reason) on any error: syntax, a
    // number beyond the float range, nesting deeper than JsonNesting::kMaxDepth. Numbers
    // are therefore always finite and fit a float.
    static bool ParseJson(std::string_view text, PValue& out, std::string& error);
    std::string ToJson() const;
};

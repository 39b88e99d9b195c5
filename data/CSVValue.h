#pragma once
// One cell of a design table, typed by what it reads as: a 32-bit integer, else a float,
// else text. The tables hold plain decimal integers and plain text; the float kind exists
// because a designer may write 1.5 where text is expected, and the text columns must then
// see the number's standard form ("1.5"), not the characters as typed ("1.50").
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

class CSVValue {
public:
    CSVValue() : value_(std::string()) {}
    explicit CSVValue(int32_t v) : value_(v) {}
    explicit CSVValue(float v) : value_(v) {}
    explicit CSVValue(std::string v) : value_(std::move(v)) {}

    // The kind a tidied field reads as (see ParseInt32 and ParseFloat for the syntax).
    static CSVValue FromField(std::string_view text);

    bool IsInt() const { return std::holds_alternative<int32_t>(value_); }
    bool IsFloat() const { return std::holds_alternative<float>(value_); }
    bool IsText() const { return std::holds_alternative<std::string>(value_); }
    int32_t AsInt() const { return std::get<int32_t>(value_); }
    float AsFloat() const { return std::get<float>(value_); }
    const std::string& AsText() const { return std::get<std::string>(value_); }

    // The standard text form: an int in plain decimal (007 reads back as "7"), a float in
    // its shortest round-trip form in the invariant culture (1.50 as "1.5"; exponent form
    // "1E+15" only for very large or small magnitudes), text unchanged.
    std::string ToString() const;

    bool operator==(const CSVValue& o) const { return value_ == o.value_; }

    // Decimal int32: optional white space, an optional sign, digits, optional white space.
    // Out of range is not an int.
    static bool ParseInt32(std::string_view text, int32_t& out);
    // Decimal float: white space, sign, digits with an optional point and fraction (or a
    // point and a fraction), optional exponent, white space. No thousands separators, no
    // words (inf, nan); a value outside the float range is not a float.
    static bool ParseFloat(std::string_view text, float& out);

private:
    std::variant<int32_t, float, std::string> value_;
};

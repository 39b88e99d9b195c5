#pragma once
// The text side of the table reader: lines, fields, the tidy-up of a field and the rows.
// Pure functions with no engine dependency, so the fuzz target links them alone.
//
// The dialect, exactly as the shipped tables were written for:
//   - a line ends at CR LF, LF CR, LF or CR, tried in that order at each position;
//   - a comma separates two fields when the rest of the line after it holds an even number
//     of double quotes (a comma inside a quoted field does not split). This is the
//     lookahead expression ,(?=(?:[^"]*"[^"]*")*(?![^"]*")) done as one linear pass: the
//     regular-expression form backtracks quadratically and runs out of stack on long lines;
//   - line 0 holds the column names, as they stand; the first following line that is empty
//     or begins with a comma ends the table, whatever comes after it.
#include "data/CSVValue.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

using CSVRow = std::map<std::string, CSVValue, std::less<>>;
using CSVRows = std::vector<CSVRow>;

class CSVParser {
public:
    // The characters stripped from both ends of a field.
    static constexpr std::string_view TRIM_CHARS = "\"";

    static CSVRows ParseData(std::string_view text);

    // Views into `text`; always at least one line (the empty text is one empty line).
    static std::vector<std::string_view> SplitLines(std::string_view text);
    // Views into `line`; always at least one field.
    static std::vector<std::string_view> SplitFields(std::string_view line);
    // Strip quotes, turn the two characters \n into a line feed, strip quotes again, drop
    // every other backslash. Doubled quotes inside the field stay as they are.
    static std::string TidyField(std::string_view field);
};

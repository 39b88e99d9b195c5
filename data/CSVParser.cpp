/*
 * Works in one forward run without keeping state between calls: ParseData cuts the text into lines
 * and each line into fields, then tidies and types each cell. Lines, fields and column names stay
 * views into the caller's text until a key or cell is stored, so that text must outlive the call.
 * The rows returned own their strings.
 */
#include "data/CSVParser.h"

#include <algorithm>

namespace {
// Strips the whole run of quotes at an end, not one pair: """a" becomes a, and a field of nothing
// but quotes becomes empty.
std::string_view TrimQuotes(std::string_view s, bool front, bool back) {
    if (front) {
        size_t i = s.find_first_not_of(CSVParser::TRIM_CHARS);
        s.remove_prefix(i == std::string_view::npos ? s.size() : i);
    }
    if (back) {
        size_t i = s.find_last_not_of(CSVParser::TRIM_CHARS);
        s = s.substr(0, i == std::string_view::npos ? 0 : i + 1);
    }
    return s;
}
} // namespace

std::vector<std::string_view> CSVParser::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0, i = 0, n = text.size();
    while (i < n) {
        char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // CR LF and LF CR are one break each; a lone CR or LF is one too.
        char pair = c == '\r' ? '\n' : '\r';
        i += (i + 1 < n && text[i + 1] == pair) ? 2 : 1;
        start = i;
    }
    // Text that ends in a break gives a last empty line: "a\r\nb\r\n" gives "a", "b" and "".
    // ParseData takes that empty line as the end of the table.
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> CSVParser::SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    // Only the parity of the quotes after a comma decides, so count them once and take
    // one off as each is passed.
    size_t quotesAfter = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            // For a,"b,c",d the count starts at 2: the first comma sees 2 and splits, the quoted
            // one sees 1 and does not, the last sees 0 and splits.
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::string CSVParser::TidyField(std::string_view field) {
    std::string_view s = TrimQuotes(field, true, true);
    std::string lf;
    lf.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            lf += '\n';
            ++i;
        } else {
            lf += s[i];
        }
    }
    std::string_view again = TrimQuotes(lf, true, true);
    std::string out;
    out.reserve(again.size());
    // Must come after the loop above: dropping backslashes first would leave a bare n where a line
    // feed belongs.
    for (char c : again)
        if (c != '\\') out += c;
    return out;
}

CSVRows CSVParser::ParseData(std::string_view text) {
    CSVRows rows;
    std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 2) return rows;
    std::vector<std::string_view> header = SplitFields(lines[0]);
    for (size_t l = 1; l < lines.size(); ++l) {
        std::vector<std::string_view> fields = SplitFields(lines[l]);
        // The test is on the raw field, so a first cell written as "" does not end the table.
        if (fields.empty() || fields[0].empty()) break;
        CSVRow row;
        // A short line leaves its missing columns out of the row, and fields beyond the header are
        // dropped. With three columns and two fields the row has two keys, so a lookup can miss.
        size_t n = std::min(header.size(), fields.size());
        for (size_t j = 0; j < n; ++j) {
            CSVValue value = CSVValue::FromField(TidyField(fields[j]));
            auto it = row.find(header[j]);
            if (it != row.end()) it->second = std::move(value); // a repeated column keeps its last value
            else row.emplace(std::string(header[j]), std::move(value));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

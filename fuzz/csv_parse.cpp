// Design tables are outside bytes: the parser must survive anything, and its linear field
// scanner must split exactly like the lookahead expression it replaces (checked on short
// lines, where the expression is still cheap).
#include "data/CSVParser.h"

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

namespace {
std::vector<std::string> RegexSplit(const std::string& s, const std::regex& re) {
    std::vector<std::string> out;
    auto from = s.cbegin();
    std::smatch m;
    while (std::regex_search(from, s.cend(), m, re)) {
        out.emplace_back(from, m[0].first);
        from = m[0].second;
    }
    out.emplace_back(from, s.cend());
    return out;
}

template <typename Views> std::vector<std::string> Strings(const Views& views) {
    return std::vector<std::string>(views.begin(), views.end());
}

void Check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::regex lineRe("\r\n|\n\r|\n|\r");
    static const std::regex fieldRe(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");
    std::string text(reinterpret_cast<const char*>(data), size);

    CSVRows rows = CSVParser::ParseData(text);
    for (const CSVRow& row : rows)
        for (const auto& [name, cell] : row) {
            // The standard text form of a number reads back as the same number.
            std::string s = cell.ToString();
            if (cell.IsInt()) {
                int32_t back = 0;
                Check(CSVValue::ParseInt32(s, back) && back == cell.AsInt());
            } else if (cell.IsFloat()) {
                float back = 0;
                Check(CSVValue::ParseFloat(s, back) && back == cell.AsFloat());
            }
        }

    if (size <= 256) {
        Check(Strings(CSVParser::SplitLines(text)) == RegexSplit(text, lineRe));
        for (auto line : CSVParser::SplitLines(text)) {
            if (line.size() > 64) continue;
            std::string l(line);
            Check(Strings(CSVParser::SplitFields(l)) == RegexSplit(l, fieldRe));
        }
    }
    return 0;
}

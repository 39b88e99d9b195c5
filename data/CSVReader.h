#pragma once
// Reads one design table (a CSV file shipped with the game) into rows of typed cells.
// The only reader of the tables; it knows nothing of what the columns mean.
//
// A table name such as "Table/Table_Stage" names Application::dataPath + "/Table/Table_Stage.csv".
// On this platform the read is synchronous: ReadNew calls `result` exactly once, before
// it returns, with the rows, or with nothing when the file is missing or unreadable (one
// log line says which). A file with the UTF-8 mark is read as UTF-8; every other file,
// whatever mark it has, as EUC-KR (code page 949), which leaves plain ASCII unchanged.
#include "core/Immortal.h"
#include "data/CSVParser.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What a byte-order mark at the start of a file names.
enum class CSVEncoding { None, Utf8, Utf16BigEndian, Utf32BigEndian, Utf7, Utf16 };

class CSVReader : public Immortal<CSVReader> {
public:
    using Result = std::function<void(std::optional<CSVRows> rows)>;

    void ReadNew(const std::string& file, const Result& result);

    static CSVRows ParseData(std::string_view text) { return CSVParser::ParseData(text); }
    static CSVEncoding GetFileEncoding(const std::vector<uint8_t>& bytes);
    // Bytes of a table file to UTF-8 text; false when no converter is available (logged).
    // Malformed UTF-8 after the mark becomes U+FFFD, as EUC-KR bytes that start no
    // character do.
    static bool DecodeText(const std::vector<uint8_t>& bytes, std::string& text);
};

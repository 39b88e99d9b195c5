/*
 * Takes a table name to rows in one straight run: ReadNew builds the path, loads the raw bytes,
 * has DecodeText turn them into UTF-8 and passes the text to the parser. The bytes stay undecoded
 * until the mark at their start has been looked at, because it chooses the decoder. A step that
 * fails logs, hands std::nullopt to the callback if there is one, and returns, so later steps work
 * only on complete input.
 */
#include "data/CSVReader.h"

#include "engine/codec/EucKr.h"
#include "engine/scene/Application.h"
#include "engine/scene/Log.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {
constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

bool StartsWith(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> mark) {
    if (bytes.size() < mark.size()) return false;
    size_t i = 0;
    for (uint8_t b : mark)
        if (bytes[i++] != b) return false;
    return true;
}

// Length of the well-formed UTF-8 sequence at p (at most n bytes), or 0.
size_t Utf8SequenceLength(const uint8_t* p, size_t n) {
    // Needs n to be at least 1, which the loop in Utf8Checked ensures.
    uint8_t b = p[0];
    if (b < 0x80) return 1;
    size_t len = 0;
    uint8_t lo = 0x80, hi = 0xBF; // allowed range of the second byte
    // The second byte's range is narrowed where a wider one would admit bad code points: below A0
    // after E0, or below 90 after F0, the form is overlong, and above 8F after F4 it passes
    // U+10FFFF. C0 and C1 could start only overlong forms, so they end in the last branch.
    if (b >= 0xC2 && b <= 0xDF) len = 2;
    else if (b == 0xE0) len = 3, lo = 0xA0;
    else if (b >= 0xE1 && b <= 0xEC) len = 3;
    else if (b == 0xED) len = 3, hi = 0x9F; // no surrogates
    else if (b >= 0xEE && b <= 0xEF) len = 3;
    else if (b == 0xF0) len = 4, lo = 0x90;
    else if (b >= 0xF1 && b <= 0xF3) len = 4;
    else if (b == 0xF4) len = 4, hi = 0x8F;
    else return 0;
    // The length is tested first, so a sequence cut off by the end of the data gives 0 before p[1]
    // is read.
    if (n < len || p[1] < lo || p[1] > hi) return 0;
    for (size_t i = 2; i < len; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return len;
}

std::string Utf8Checked(const uint8_t* p, size_t n) {
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        size_t len = Utf8SequenceLength(p + i, n - i);
        if (len == 0) {
            out += kReplacement;
            // Skips one byte only, so a broken sequence cannot swallow a good character after it:
            // E2 82 41 becomes two U+FFFD and then "A".
            ++i;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p + i), len);
        i += len;
    }
    return out;
}

// The whole file in one read; false with `why` filled when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
    // Opening at the end makes tellg give the size, and binary mode keeps CR LF pairs as they are
    // in the file.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    std::streamoff size = in.tellg();
    if (size < 0) {
        why = "its size cannot be read";
        return false;
    }
    // Checked before the buffer is sized: 2147483647 bytes still pass, one more is refused.
    if (size > std::streamoff(INT_MAX)) {
        why = "it is 2 GiB or larger";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        why = "it could not be read to the end";
        return false;
    }
    return true;
}
} // namespace

// The five marks start with different bytes, so at most one matches and the order of the tests
// does not matter.
CSVEncoding CSVReader::GetFileEncoding(const std::vector<uint8_t>& bytes) {
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) return CSVEncoding::Utf8;
    if (StartsWith(bytes, {0xFE, 0xFF})) return CSVEncoding::Utf16BigEndian;
    if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) return CSVEncoding::Utf32BigEndian;
    if (StartsWith(bytes, {0x2B, 0x2F, 0x76})) return CSVEncoding::Utf7;
    if (StartsWith(bytes, {0xFF, 0xFE})) return CSVEncoding::Utf16;
    return CSVEncoding::None;
}

bool CSVReader::DecodeText(const std::vector<uint8_t>& bytes, std::string& text) {
    // Only the UTF-8 mark changes the decoding: the other marks are never written by the
    // table tools, and a file that starts with one is read as EUC-KR like any other.
    if (GetFileEncoding(bytes) == CSVEncoding::Utf8) {
        // The three bytes of the mark are left out; kept, they would become part of the first
        // column's name and a lookup by that name would miss.
        text = Utf8Checked(bytes.data() + 3, bytes.size() - 3);
        return true;
    }
    return EucKrToUtf8(bytes, text);
}

void CSVReader::ReadNew(const std::string& file, const Result& result) {
    std::string path = Application::dataPath + "/" + file + ".csv";
    std::error_code ec;
    // With an error code passed in, exists does not throw; a path that cannot be checked is
    // reported as missing.
    if (!std::filesystem::exists(path, ec)) {
        Log::Warning("no file " + file);
        if (result) result(std::nullopt);
        return;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadWholeFile(path, bytes, why)) {
        Log::Errorf("CSVReader: cannot read '{}': {}", path, why);
        if (result) result(std::nullopt);
        return;
    }
    std::string text;
    if (!DecodeText(bytes, text)) {
        Log::Errorf("CSVReader: cannot decode '{}'", path);
        if (result) result(std::nullopt);
        return;
    }
    if (result) result(ParseData(text));
}

/*
 * Converts between bytes and Base64 text by packing 24 bits at a time into an integer: three bytes
 * on one side, four 6-bit characters on the other. Encoding and decoding share one alphabet, from
 * which the reverse table is built at compile time. Each direction handles the short last group
 * separately.
 */
#include "engine/codec/Base64.h"

#include <array>

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xFF;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
    std::array<uint8_t, 256> table{};
    // Zero is the value of 'A', so unused entries need a marker of their own. '=' stays invalid
    // too, which is how padding in the wrong place is refused.
    for (auto& v : table) v = kInvalid;
    for (uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();
} // namespace

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest == 0) return out;
    // The bytes 4D 61 give n = 4D6100 in hex, which splits into 19, 22 and 4 and is written as
    // "TWE=".
    uint32_t n = uint32_t(bytes[i]) << 16;
    if (rest == 2) n |= uint32_t(bytes[i + 1]) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
    return out;
}

bool Base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    size_t padding = 0;
    // The length is a multiple of 4 here, so text that is not empty has at least 4 characters and
    // size() - 2 is in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    out.reserve(text.size() / 4 * 3);

    uint32_t n = 0;
    size_t dataChars = text.size() - padding;
    for (size_t i = 0; i < dataChars; ++i) {
        uint8_t v = kDecode[static_cast<unsigned char>(text[i])];
        if (v == kInvalid) {
            out.clear();
            return false;
        }
        n = (n << 6) | v;
        if (i % 4 == 3) {
            out.push_back(uint8_t(n >> 16));
            out.push_back(uint8_t(n >> 8));
            out.push_back(uint8_t(n));
            n = 0;
        }
    }
    // The last group: 2 characters carry one byte (4 spare bits), 3 carry two (2 spare bits).
    if (padding == 2) {
        if (n & 0x0F) {
            out.clear();
            return false;
        }
        out.push_back(uint8_t(n >> 4));
    } else if (padding == 1) {
        if (n & 0x03) {
            out.clear();
            return false;
        }
        // Three characters hold 18 bits: "TWE=" gives n = 79236, whose top 8 bits are 4D and next
        // 8 bits are 61.
        out.push_back(uint8_t(n >> 10));
        out.push_back(uint8_t(n >> 2));
    }
    return true;
}

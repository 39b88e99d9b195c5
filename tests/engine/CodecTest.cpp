/*
 * Checks the engine's three codecs: Base64, AES-256-CBC with padding, and the conversion of EUC-KR
 * text to UTF-8. The first two are also tested together, because a save slot is JSON that is
 * encrypted and then written as Base64. Known vectors pin the exact output, round trips cover
 * lengths around group and block boundaries, and malformed input must be refused or, for Korean
 * text, replaced. Output variables are often filled with stale data before a call, since each
 * codec has to overwrite or empty them.
 */
#include "engine/codec/Aes256Cbc.h"
#include "engine/codec/Base64.h"
#include "engine/codec/EucKr.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {
// Turns text into bytes by the length of the view, so an embedded zero does not cut it short.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Test data only: the game reads its passphrase from a setting.
constexpr std::string_view kSlotKey = "Rt8uWq2mNv6LpXz0!Hb7Kc1YoGe9Ta3$";
constexpr std::string_view kFreshGameData =
    R"({"playStage":0,"lastClearStage":0,"gold":0,"allClear":0,"buyRemoveAds":0,"buyAllBundle":0})";
// The 90 bytes of JSON are padded to 96, and 96 bytes make 128 Base64 characters with no '=' at
// the end.
constexpr std::string_view kFreshGameDataSlot =
    "5DnN9+ZM+CxEx96NwWmxlqBs30KnSjddKHcrcMmdRaEWWzMrUKlgMjYcI6bMP/UEgYBerTCyxJZD9zcSzhqZJKIJUc1C1NVCVX3YQxTlgb+Qj+"
    "s6jebnwUF+hvql5Not";
} // namespace

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    // The last two rows reach the characters '/' and '+'. FB EF splits into the six-bit values 62,
    // 62 and 60, which gives "++8" and one pad character.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFF\xFE\xFD", "//79"},
        {"\xFB\xEF", "++8="},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(Bytes(plain)), encoded) << plain;
        std::vector<uint8_t> decoded{1, 2, 3};
        EXPECT_TRUE(Base64Decode(encoded, decoded)) << encoded;
        EXPECT_EQ(decoded, Bytes(plain)) << encoded;
    }
}

TEST(Base64, RoundTripsEveryByteAtEveryTailLength) {
    std::vector<uint8_t> bytes;
    // The byte is appended after the checks, so n is the length under test. From length 256 on
    // every byte value is present, and 256, 257 and 258 leave tails of 1, 2 and 0 bytes, so all
    // values meet each kind of ending.
    for (int n = 0; n < 256 + 3; ++n) {
        std::vector<uint8_t> decoded;
        std::string text = Base64Encode(bytes);
        ASSERT_EQ(text.size() % 4, 0u);
        ASSERT_TRUE(Base64Decode(text, decoded)) << text;
        ASSERT_EQ(decoded, bytes);
        bytes.push_back(uint8_t(255 - n));
    }
}

TEST(Base64, RejectsMalformedText) {
    const std::string_view cases[] = {
        "Zg=",      // length not a multiple of 4
        "Zg",       // padding missing
        "Z===",     // three pad characters
        "====",     // nothing but padding
        "Zm=v",     // padding inside a group
        "Zg==Zm9v", // padding before the end
        "Zm9v\n",   // line break
        "Zm 9v",    // space
        "Zm9-",     // URL-safe alphabet
        "Zm9_",
        "Zh==",     // bits under the padding are not zero
        "Zm9=",
        "\xC3\xA9Zm", // non-ASCII
        std::string_view("Zm\0v", 4),
    };
    // A refused text must also leave the output empty, so no partly decoded bytes reach the
    // caller.
    for (auto text : cases) {
        std::vector<uint8_t> out{9};
        EXPECT_FALSE(Base64Decode(text, out)) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
}

// Pins the stored format in both directions. If the key handling, padding or alphabet changed,
// round trips could still pass, but slots already saved would no longer open.
TEST(SlotCipher, FreshGameDataGivesTheKnownSlotText) {
    std::vector<uint8_t> cipher;
    ASSERT_TRUE(Aes256CbcEncrypt(kFreshGameData, kSlotKey, cipher));
    EXPECT_EQ(Base64Encode(cipher), kFreshGameDataSlot);

    std::vector<uint8_t> decoded;
    ASSERT_TRUE(Base64Decode(kFreshGameDataSlot, decoded));
    std::string plain;
    ASSERT_TRUE(Aes256CbcDecrypt(decoded, kSlotKey, plain));
    EXPECT_EQ(plain, kFreshGameData);
}

TEST(Aes256Cbc, RoundTripsAroundBlockBoundaries) {
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
        std::string plain(n, '\0');
        // Steps by 7 modulo 256, so the longest text contains every byte value, zero included, and
        // the plain text is treated as binary.
        for (size_t i = 0; i < n; ++i) plain[i] = char(i * 7 + 3);
        std::vector<uint8_t> cipher;
        ASSERT_TRUE(Aes256CbcEncrypt(plain, kSlotKey, cipher));
        // A text that already fills its blocks gets a whole block of padding: 15 bytes give 16, 16
        // give 32, and 1000 give 1008.
        EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16) << n; // PKCS#7 always adds 1..16 bytes
        std::string back;
        ASSERT_TRUE(Aes256CbcDecrypt(cipher, kSlotKey, back)) << n;
        EXPECT_EQ(back, plain);
    }
}

TEST(Aes256Cbc, RefusesKeysThatAreNotThirtyTwoBytes) {
    std::vector<uint8_t> good;
    ASSERT_TRUE(Aes256CbcEncrypt("data", kSlotKey, good));
    // Lengths 16 and 24 are valid for AES in general but not for this 256-bit variant. The
    // ciphertext for decryption was made with a proper key, so only the key's length can cause the
    // refusal.
    for (size_t len : {0u, 16u, 24u, 31u, 33u, 64u}) {
        std::string key(len, 'k');
        std::vector<uint8_t> cipher{1};
        EXPECT_FALSE(Aes256CbcEncrypt("data", key, cipher)) << len;
        EXPECT_TRUE(cipher.empty());
        std::string plain = "x";
        EXPECT_FALSE(Aes256CbcDecrypt(good, key, plain)) << len;
        EXPECT_TRUE(plain.empty());
    }
}

TEST(Aes256Cbc, RejectsTruncatedAndCorruptedCiphertext) {
    std::vector<uint8_t> cipher;
    ASSERT_TRUE(Aes256CbcEncrypt(kFreshGameData, kSlotKey, cipher));
    // Guards the index size() - 17 used below.
    ASSERT_GE(cipher.size(), 48u);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"one byte short", {cipher.begin(), cipher.end() - 1}},
        {"half a block", {cipher.begin(), cipher.begin() + 8}},
    };
    // Flipping the top bit of the next-to-last block flips it in the last padding byte,
    // which then exceeds the block size: a certain padding error.
    std::vector<uint8_t> badPadding = cipher;
    // In CBC each ciphertext byte is XORed into the same place of the next block. Of the 96 bytes,
    // index 79 ends the fifth block and so acts on the last padding byte: 0x06 becomes 0x86, or
    // 134, above the limit of 16.
    badPadding[badPadding.size() - 17] ^= 0x80;
    cases.push_back({"padding byte out of range", badPadding});
    // The 90-byte text ends in a pad of 6; flipping bit 1 makes it 4, after bytes of 6.
    std::vector<uint8_t> badRun = cipher;
    badRun[badRun.size() - 17] ^= 0x02;
    cases.push_back({"padding run broken", badRun});

    for (auto& c : cases) {
        std::string plain = "x";
        EXPECT_FALSE(Aes256CbcDecrypt(c.bytes, kSlotKey, plain)) << c.what;
        EXPECT_TRUE(plain.empty()) << c.what;
    }
}

TEST(Aes256Cbc, SurvivesArbitraryInput) {
    std::mt19937 rng(1234);
    for (size_t n = 0; n <= 80; ++n) {
        for (int round = 0; round < 20; ++round) {
            std::vector<uint8_t> junk(n);
            for (auto& b : junk) b = uint8_t(rng());
            std::string plain;
            // Random blocks can end in valid padding by chance, so success is allowed. It then
            // requires whole blocks and a result shorter than the input, as at least one byte is
            // padding; empty input must therefore fail. The fixed seed repeats the same junk on
            // every run.
            if (Aes256CbcDecrypt(junk, kSlotKey, plain)) {
                EXPECT_EQ(n % 16, 0u);
                EXPECT_LT(plain.size(), n);
            }
        }
    }
}

TEST(EucKr, ConvertsToUtf8) {
    struct Case {
        const char* what;
        std::string_view bytes;
        std::string_view utf8;
    };
    // Malformed bytes are no error: each becomes U+FFFD, the bytes EF BF BD, and an ASCII byte
    // after it is kept. The literal "\xC7" "A" is split because A would otherwise be read as
    // another hex digit.
    const Case cases[] = {
        {"empty", "", ""},
        {"ASCII unchanged", "Stage,Name,Gold\r\n1,\"a;b\",30\n", "Stage,Name,Gold\r\n1,\"a;b\",30\n"},
        {"Korean", "\xC7\xD1\xB1\xDB \xBD\xBA\xC5\xD7\xC0\xCC\xC1\xF6", "한글 스테이지"},
        {"mixed with ASCII", "ID,\xC0\xCC\xB8\xA7\n1,\xB0\xF1\xB5\xE5", "ID,이름\n1,골드"},
        {"code page 949 extension", "\x8C\x63", "똠"},
        {"lone high byte", "a\x80z", "a\xEF\xBF\xBDz"},
        {"lead byte before ASCII keeps the ASCII", "\xC7" "A", "\xEF\xBF\xBD" "A"},
        {"cut off after a lead byte", "ok\xC7", "ok\xEF\xBF\xBD"},
    };
    for (auto& c : cases) {
        std::string out = "stale";
        EXPECT_TRUE(EucKrToUtf8(Bytes(c.bytes), out)) << c.what;
        EXPECT_EQ(out, c.utf8) << c.what;
    }
}

TEST(EucKr, ConvertsLongInput) {
    std::string bytes;
    std::string expected;
    // Three input bytes become four, 15000 in and 20000 out, so a buffer of the input's size would
    // not do. The odd period also puts the two-byte character at both even and odd offsets, where
    // a converter working in pieces might cut it.
    for (int i = 0; i < 5000; ++i) {
        bytes += "\xC7\xD1x";
        expected += "한x";
    }
    std::string out;
    ASSERT_TRUE(EucKrToUtf8(Bytes(bytes), out));
    EXPECT_EQ(out, expected);
}

/*
 * Encrypts and decrypts whole buffers in one call through OpenSSL's EVP interface. Both directions
 * clear the output, check sizes, set up a context that frees itself on every return path, then run
 * Update followed by Final and add up the two byte counts. A false result leaves the output empty.
 */
#include "engine/codec/Aes256Cbc.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace {
constexpr size_t kKeySize = 32;
constexpr size_t kBlockSize = 16;
constexpr unsigned char kZeroIv[kBlockSize] = {};

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
} // namespace

bool Aes256CbcEncrypt(std::string_view plaintext, std::string_view key, std::vector<uint8_t>& out) {
    out.clear();
    // EVP takes lengths as int, so the limit leaves room for one block of padding below INT_MAX.
    if (key.size() != kKeySize || plaintext.size() > size_t(INT_MAX) - kBlockSize) return false;
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), kZeroIv) != 1) return false;

    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes become 32, and 16 bytes
    // also become 32. The buffer is cut to the real size afterwards.
    out.resize(plaintext.size() + kBlockSize);
    int written = 0;
    int finalWritten = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &written, Bytes(plaintext), int(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &finalWritten) != 1) {
        out.clear();
        return false;
    }
    out.resize(size_t(written) + size_t(finalWritten));
    return true;
}

bool Aes256CbcDecrypt(const std::vector<uint8_t>& cipher, std::string_view key, std::string& out) {
    out.clear();
    if (key.size() != kKeySize || cipher.empty() || cipher.size() % kBlockSize != 0 || cipher.size() > size_t(INT_MAX))
        return false;
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), kZeroIv) != 1) return false;

    // EVP holds back the last block until Final, so the output never exceeds the input.
    std::vector<unsigned char> plain(cipher.size() + kBlockSize);
    int written = 0;
    int finalWritten = 0;
    if (EVP_DecryptUpdate(ctx.get(), plain.data(), &written, cipher.data(), int(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), plain.data() + written, &finalWritten) != 1)
        return false;
    // The text is copied out only after Final has accepted the padding, so a failed call never
    // hands back a partly decrypted result.
    out.assign(reinterpret_cast<const char*>(plain.data()), size_t(written) + size_t(finalWritten));
    return true;
}

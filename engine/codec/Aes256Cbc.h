#pragma once
// AES-256 in CBC mode with PKCS#7 padding and an all-zero IV: the layout of the save
// slots, kept so that existing saves still decrypt. A fixed IV means equal plaintexts
// give equal ciphertexts; that is the format's property, not something to rely on.
// The key is exactly 32 bytes; anything else is refused without touching the input.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

bool Aes256CbcEncrypt(std::string_view plaintext, std::string_view key, std::vector<uint8_t>& out);

// False (and out empty) for a wrong key length, a ciphertext that is empty or not a whole
// number of 16-byte blocks, or a last block whose padding is not valid PKCS#7.
bool Aes256CbcDecrypt(const std::vector<uint8_t>& cipher, std::string_view key, std::string& out);

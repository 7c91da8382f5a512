/*
 * Hashes a text to hex with OpenSSL and compares two digests through CRYPTO_memcmp; a failed hash
 * gives an empty string, which DigestsEqual refuses to match, even against another empty one.
 */
#include "Digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace scores {

std::string Md5Hex(std::string_view text_) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text_.data(), text_.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, so the byte 0x4F becomes "4f".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

bool DigestsEqual(std::string_view a_, std::string_view b_) {
    // The lengths are public (always 32); only the contents must not leak.
    if (a_.size() != b_.size() || a_.empty()) {
        return false;
    }
    return CRYPTO_memcmp(a_.data(), b_.data(), a_.size()) == 0;
}

}  // namespace scores

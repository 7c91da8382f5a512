/*
 * Writes an MD5 digest as text, two digits a byte with the high half first, so 0x4F becomes "4f".
 */
#include "lumenfold/scores/Md5.h"

#include "engine/platform/Digest.h"

namespace lf {

std::string Md5::Md5Sum(const std::string& encrypt_) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (const uint8_t byte : engine::Md5Digest(encrypt_)) {
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0x0F]);
    }
    return out;
}

}  // namespace lf

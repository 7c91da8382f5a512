#include "engine/platform/Digest.h"

#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace engine {

std::array<uint8_t, 16> Md5Digest(std::string_view bytes_) {
    std::array<uint8_t, 16> digest{};
    unsigned int length = 0;
    // EVP_Digest does init, update and final in one call and frees its context itself.
    if (EVP_Digest(bytes_.data(), bytes_.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size()) {
        LogWarning("MD5 is not available from OpenSSL here; digests read as zero");
        digest.fill(0);
    }
    return digest;
}

}  // namespace engine

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// The MD5 digest (RFC 1321) of bytes_, computed by OpenSSL's EVP interface.
// MD5 is no protection against a forger who knows the secret; it is what the score servers speak.
std::array<uint8_t, 16> Md5Digest(std::string_view bytes_);

}  // namespace engine

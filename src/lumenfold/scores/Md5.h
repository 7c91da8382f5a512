#pragma once

#include <string>

namespace lf {

// The digest the score server checks a post against.
class Md5 {
public:
    // 32 lower-case hex digits of the MD5 of encrypt_'s UTF-8 bytes.
    static std::string Md5Sum(const std::string& encrypt_);
};

}  // namespace lf

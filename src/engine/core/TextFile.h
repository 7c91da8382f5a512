#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Reads a whole regular file of at most maxBytes_. Opened without blocking and refused when it
// is not a regular file, so a FIFO or device given in place of a file never hangs the start.
// False with a short reason ("not a regular file", "larger than N bytes", the system's error).
bool ReadTextFile(const std::string& path_, size_t maxBytes_, std::string& text_,
                  std::string& reason_);

}  // namespace engine

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Reads a whole regular file of at most maxBytes_. Opened without blocking and refused when it
// is not a regular file, so a FIFO or device given in place of a file never hangs the start.
// False with a short reason ("not a regular file", "larger than N bytes", the system's error).
bool ReadTextFile(const std::string& path_, size_t maxBytes_, std::string& text_,
                  std::string& reason_);

// Writes bytes_ as the whole content of the regular file path_, creating it if need be. A FIFO
// or device there is refused without blocking; a write or close that fails (a full disk) is
// a failure. False with a short reason, as ReadTextFile gives.
bool WriteWholeFile(const std::string& path_, std::string_view bytes_, std::string& reason_);

}  // namespace engine

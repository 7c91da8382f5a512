#pragma once

#include <string>

namespace engine {

// The base folder an XDG variable names (XDG_DATA_HOME, XDG_CACHE_HOME, ...), else
// fallback_ under the user's home (".local/share", ".cache"). Relative values are ignored, as
// the XDG rules say.
std::string XdgFolder(const char* variable_, const char* fallback_);

}  // namespace engine

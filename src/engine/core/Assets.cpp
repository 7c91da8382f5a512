#include "engine/core/Assets.h"

#include <cstdlib>

namespace engine {

std::string ResourceRoot() {
    if (const char* home = std::getenv("LUMENFOLD_HOME"); home != nullptr && *home != '\0') {
        return home;
    }
#ifdef LUMENFOLD_RESOURCE_DIR
    return LUMENFOLD_RESOURCE_DIR;
#else
    return ".";
#endif
}

std::string AssetPath(std::string_view relative_) {
    return ResourceRoot() + "/assets/" + std::string(relative_);
}

std::string DataPath(std::string_view relative_) { return ResourceRoot() + "/data/" + std::string(relative_); }

}  // namespace engine

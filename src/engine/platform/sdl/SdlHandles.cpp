/*
 * Leaves paths starting with a slash alone and sends others, empty included, through AssetPath.
 */
#include "engine/platform/sdl/SdlHandles.h"

#include "engine/core/Assets.h"

namespace engine {

std::string ResolveAssetPath(const std::string& path_) {
    return !path_.empty() && path_.front() == '/' ? path_ : AssetPath(path_);
}

}  // namespace engine

#include "engine/platform/MainLoop.h"

namespace engine {

void RunFrames(std::function<bool()> frame_) {
    while (frame_()) {
    }
}

}  // namespace engine

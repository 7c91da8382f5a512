#include "engine/platform/MainLoop.h"

namespace engine {

// By value: the web side keeps the frame for the browser to call after this returns.
void RunFrames(std::function<bool()> frame_) {  // NOLINT(performance-unnecessary-value-param)
    while (frame_()) {
    }
}

// A window keeps its pace by waiting out still frames itself.
void FrameDrawn(bool /*drawn_*/) {
}

bool FramesArePaced() {
    return false;
}

}  // namespace engine

#include <emscripten.h>

#include <utility>

#include "engine/platform/MainLoop.h"
#include "engine/platform/StoreSync.h"

namespace engine {
namespace {

std::function<bool()> g_frame;

void OneFrame() {
    if (!g_frame()) {
        emscripten_cancel_main_loop();
    }
}

}  // namespace

void RunFrames(std::function<bool()> frame_) {
    g_frame = std::move(frame_);
    // 0: at the browser's animation frames, so a hidden tab costs nothing.
    emscripten_set_main_loop(OneFrame, 0, 1);
}

void StoreWritten() {
    // The page coalesces these: one copy runs at a time, and one more after it if asked.
    EM_ASM({
        if (window.LumenfoldPage) {
            window.LumenfoldPage.syncStore();
        }
    });
}

}  // namespace engine

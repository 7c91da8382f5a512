#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <utility>

#include "engine/audio/Workers.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/StoreSync.h"

namespace engine {
namespace {

// Half a second of frames that drew nothing, and the page rests.
constexpr int kStillFramesBeforeRest = 30;
// How often a resting page looks for a change that no input brought (an answer from the
// score server, a timer): within the longest stretch a frame catches up on, so no game time
// is lost.
constexpr double kRestLookMilliseconds = 200.0;
// The first frame is on screen once the browser has asked for the one after it.
constexpr int kFramesBeforeDeferredWork = 2;

std::function<bool()> g_frame;
int g_framesRun = 0;
int g_stillFrames = 0;
bool g_resting = false;
int g_lookTimer = 0;

// A look runs the frame from the timer itself: asking for an animation frame would cost the
// browser a whole rendering pass for a screen that most likely held still.
void LookAgain(void* /*unused*/) {
    g_lookTimer = 0;
    if (!g_resting) {
        return;
    }
    if (!g_frame()) {
        g_resting = false;
        emscripten_cancel_main_loop();
        return;
    }
    if (g_stillFrames == 0) {
        g_resting = false;
        emscripten_resume_main_loop();
        return;
    }
    g_lookTimer = emscripten_set_timeout(LookAgain, kRestLookMilliseconds, nullptr);
}

// A controller is read by polling, not told of by an event: while one is there, no rest.
bool ControllerConnected() {
    return EM_ASM_INT({
               if (!navigator.getGamepads) {
                   return 0;
               }
               const pads = navigator.getGamepads();
               for (let i = 0; i < pads.length; i++) {
                   if (pads[i]) {
                       return 1;
                   }
               }
               return 0;
           }) != 0;
}

void OneFrame() {
    if (!g_frame()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (++g_framesRun == kFramesBeforeDeferredWork) {
        StartDeferredWork();
    }
    if (g_stillFrames >= kStillFramesBeforeRest && !ControllerConnected()) {
        emscripten_pause_main_loop();
        g_resting = true;
        g_lookTimer = emscripten_set_timeout(LookAgain, kRestLookMilliseconds, nullptr);
    }
}

}  // namespace

// Called by the page on every input event: a resting loop takes the next animation frame,
// and the frames after an input are drawn at full rate whatever they show.
extern "C" EMSCRIPTEN_KEEPALIVE void EngineWakeLoop() {
    g_stillFrames = 0;
    if (!g_resting) {
        return;
    }
    g_resting = false;
    if (g_lookTimer != 0) {
        emscripten_clear_timeout(g_lookTimer);
        g_lookTimer = 0;
    }
    emscripten_resume_main_loop();
}

void FrameDrawn(bool drawn_) {
    g_stillFrames = drawn_ ? 0 : g_stillFrames + 1;
}

bool FramesArePaced() {
    return true;
}

void RunFrames(std::function<bool()> frame_) {
    g_frame = std::move(frame_);
    // Captured at the window, before the game's own handlers see them.
    EM_ASM({
        const wake = function() {
            Module['_EngineWakeLoop']();
        };
        for (const name of['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart',
                           'touchmove', 'touchend', 'touchcancel', 'mousedown', 'mousemove',
                           'mouseup', 'wheel', 'keydown', 'keypress', 'keyup', 'resize', 'focus',
                           'blur', 'visibilitychange', 'gamepadconnected']) {
            window.addEventListener(name, wake, {capture : true, passive : true});
        }
    });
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

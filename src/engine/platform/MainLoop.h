#pragma once

#include <functional>

namespace engine {

// Calls frame_ once per frame until it returns false. A window spins here and returns; a page
// hands the loop to the browser (one call per animation frame) and never returns, its stack
// kept as it is for the calls to come.
void RunFrames(std::function<bool()> frame_);

// Told by the platform at the end of each frame whether it drew anything new. A page whose
// screen held still for a while stops asking the browser for frames: it looks again a few
// times a second, and at once on any input.
void FrameDrawn(bool drawn_);

// True where the browser paces the frames: a frame that drew nothing need not wait out the
// rest of its time (there a wait would only spin).
bool FramesArePaced();

}  // namespace engine

#pragma once

#include <functional>

namespace engine {

// Calls frame_ once per frame until it returns false. A window spins here and returns; a page
// hands the loop to the browser (one call per animation frame) and never returns, its stack
// kept as it is for the calls to come.
void RunFrames(std::function<bool()> frame_);

}  // namespace engine

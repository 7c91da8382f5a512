#pragma once

#include <functional>

namespace engine {

// Runs work_ on a thread of its own, left to finish by itself. Where no thread can start (a
// page without shared memory) it runs later on the one thread, between frames, one piece at a
// time, and none of it before the first frame is on screen.
void RunDetached(std::function<void()> work_);

// Called by a page's loop once its first frame is shown; where threads run the work, nothing.
void StartDeferredWork();

// False on a page: there work handed to RunDetached waits for the first frames.
bool HasWorkerThreads();

}  // namespace engine

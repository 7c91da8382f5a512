#pragma once

#include <functional>

namespace engine {

// Runs work_ on a thread of its own, left to finish by itself. Where no thread can start (a
// page without shared memory) it runs before this returns.
void RunDetached(std::function<void()> work_);

}  // namespace engine

/*
 * Starts each piece of work on a new thread and detaches it at once.
 */
#include "engine/audio/Workers.h"

#include <thread>

namespace engine {

void RunDetached(std::function<void()> work_) {
    std::thread(std::move(work_)).detach();
}

void StartDeferredWork() {
}

bool HasWorkerThreads() {
    return true;
}

}  // namespace engine

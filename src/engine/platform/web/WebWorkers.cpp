#include <emscripten/eventloop.h>

#include <deque>
#include <utility>

#include "engine/audio/Workers.h"

namespace engine {
namespace {

// A page built without shared memory has one thread. What a worker would do (a section of
// music, an effect) waits its turn and runs in a task of its own between frames, so the first
// frame waits for none of it and no frame for more than one piece.
std::deque<std::function<void()>> g_work;
bool g_started = false;
bool g_scheduled = false;

void RunNext(void* /*unused*/);

void Schedule() {
    if (g_started && !g_scheduled && !g_work.empty()) {
        g_scheduled = true;
        emscripten_set_timeout(RunNext, 0.0, nullptr);
    }
}

void RunNext(void* /*unused*/) {
    g_scheduled = false;
    if (g_work.empty()) {
        return;
    }
    std::function<void()> work = std::move(g_work.front());
    g_work.pop_front();
    work();
    Schedule();
}

}  // namespace

void RunDetached(std::function<void()> work_) {
    g_work.push_back(std::move(work_));
    Schedule();
}

void StartDeferredWork() {
    g_started = true;
    Schedule();
}

bool HasWorkerThreads() {
    return false;
}

}  // namespace engine

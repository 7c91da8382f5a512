#include "engine/audio/Workers.h"

namespace engine {

// A page built without shared memory has one thread: the work is done at once, which costs
// the frame that asks for it (a section of music) what a worker would have spent.
void RunDetached(std::function<void()> work_) {
    work_();
}

}  // namespace engine

#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Ticks until done_ holds, for at most 10 s of wall time: what waits on a socket or another
// process must not be counted in headless ticks, which race ahead of it.
inline bool TickInWallTimeUntil(const std::function<void()>& tick_,
                                const std::function<bool()>& done_) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        tick_();
        if (done_()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace testsupport

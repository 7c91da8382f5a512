#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Waits a routine can co_await. Seconds are game time, counted in whole ticks.
struct WaitSeconds {
    float m_seconds = 0.0f;
};
struct WaitTicks {
    int m_ticks = 1;
};
struct WaitUntil {
    std::function<bool()> m_condition;
};

// A C++20 coroutine owned by one component (see Component::StartRoutine).
// Destroying the Routine destroys its frame, so nothing resumes on a dead owner.
class Routine {
public:
    struct promise_type;
    using Coro = std::coroutine_handle<promise_type>;

    struct promise_type {
        enum class Wait { None, Ticks, Condition, Child };

        Routine get_return_object() { return Routine(Coro::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        ~promise_type() {
            if (m_child) {
                m_child.destroy();
            }
        }

        std::suspend_always await_transform(WaitSeconds wait_);
        std::suspend_always await_transform(WaitTicks wait_);
        std::suspend_always await_transform(WaitUntil wait_);

        // Awaiting another routine runs it to its first wait at once, then
        // resumes the caller once it has finished.
        struct ChildAwaiter {
            promise_type& m_parent;
            Coro m_child;
            bool await_ready();
            void await_suspend(std::coroutine_handle<>) {}
            void await_resume() {}
        };
        ChildAwaiter await_transform(Routine&& child_);

        bool Ready(uint64_t tick_) const;

        Wait m_wait = Wait::None;
        uint64_t m_waitStartTick = 0;
        uint64_t m_resumeTick = 0;
        std::function<bool()> m_condition;
        Coro m_child;
    };

    Routine() = default;
    Routine(Routine&& other_) noexcept
        : m_coro(std::exchange(other_.m_coro, {})), m_id(std::exchange(other_.m_id, 0)) {}
    Routine& operator=(Routine&& other_) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(m_coro); }
    bool Done() const { return !m_coro || m_coro.done(); }
    // Runs up to the next wait.
    void Resume();
    // Resumes it if its wait is over at tick_. True once it has finished.
    bool Advance(uint64_t tick_);
    // A tick that does not count toward the timed wait under way (its owner is paused).
    void Hold();

private:
    friend class Component;
    friend class RoutineHandle;
    explicit Routine(Coro coro_) : m_coro(coro_) {}
    static bool Advance(Coro coro_, uint64_t tick_);
    static void Hold(Coro coro_);

    Coro m_coro;
    uint64_t m_id = 0;  // set when a component starts it, for its RoutineHandle
};

}  // namespace engine

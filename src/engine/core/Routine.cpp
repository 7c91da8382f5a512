/*
 * Runs coroutines against the tick count. A co_await records its wait in the promise, and Advance
 * tests that wait on later ticks and resumes the frame once it is over. A routine awaiting another
 * owns the child's frame, so Advance and Hold walk down the chain to the innermost wait.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitSeconds wait_) {
    // At least one tick, so a routine never moves on in the tick it waited.
    const int64_t ticks = Time::SecondsToTicks(wait_.m_seconds);
    m_wait = Wait::Ticks;
    m_waitStartTick = Time::TickCount();
    // A wait of 0 ticks begun at tick 100 gets resume tick 101.
    m_resumeTick = m_waitStartTick + static_cast<uint64_t>(ticks < 1 ? 1 : ticks);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitTicks wait_) {
    m_wait = Wait::Ticks;
    m_waitStartTick = Time::TickCount();
    m_resumeTick = m_waitStartTick + static_cast<uint64_t>(wait_.m_ticks < 1 ? 1 : wait_.m_ticks);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil wait_) {
    m_wait = Wait::Condition;
    m_waitStartTick = Time::TickCount();
    m_condition = std::move(wait_.m_condition);
    return {};
}

// Takes the frame out of child_, whose destructor then has nothing to destroy; from here the
// awaiter, and after it the parent's promise, has to free it.
Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child_) {
    return ChildAwaiter{*this, std::exchange(child_.m_coro, {})};
}

bool Routine::promise_type::ChildAwaiter::await_ready() {
    if (!m_child) {
        return true;
    }
    m_child.resume();
    // A child that ends without waiting is freed here, and the parent goes on without suspending.
    if (m_child.done()) {
        m_child.destroy();
        return true;
    }
    m_parent.m_wait = Wait::Child;
    m_parent.m_child = m_child;
    return false;
}

bool Routine::promise_type::Ready(uint64_t tick_) const {
    // A wait never ends in the tick it began, so a routine moves on at most once a tick.
    if (tick_ <= m_waitStartTick) {
        return false;
    }
    switch (m_wait) {
        case Wait::None:
            return true;
        case Wait::Ticks:
            return tick_ >= m_resumeTick;
        case Wait::Condition:
            return !m_condition || m_condition();
        // Advance steps the child itself and does not ask Ready about this wait.
        case Wait::Child:
            return false;
    }
    return false;
}

Routine& Routine::operator=(Routine&& other_) noexcept {
    if (this != &other_) {
        if (m_coro) {
            m_coro.destroy();
        }
        m_coro = std::exchange(other_.m_coro, {});
        m_id = std::exchange(other_.m_id, 0);
    }
    return *this;
}

Routine::~Routine() {
    if (m_coro) {
        m_coro.destroy();
    }
}

void Routine::Resume() {
    Coro coro = m_coro;  // not const: some libraries' resume() is not
    if (coro && !coro.done()) {
        coro.promise().m_wait = promise_type::Wait::None;
        coro.resume();
    }
}

bool Routine::Advance(uint64_t tick_) {
    return !m_coro || Advance(m_coro, tick_);
}

void Routine::Hold() {
    if (m_coro) {
        Hold(m_coro);
    }
}

void Routine::Hold(Coro coro_) {
    if (coro_.done()) {
        return;
    }
    auto& promise = coro_.promise();
    if (promise.m_wait == promise_type::Wait::Child && promise.m_child) {
        Hold(promise.m_child);
    } else if (promise.m_wait == promise_type::Wait::Ticks) {
        // Five held ticks move a resume tick of 110 to 115; a condition wait has no count to
        // shift.
        ++promise.m_resumeTick;
    }
}

bool Routine::Advance(Coro coro_, uint64_t tick_) {
    if (coro_.done()) {
        return true;
    }
    auto& promise = coro_.promise();
    if (promise.m_wait == promise_type::Wait::Child) {
        if (!Advance(promise.m_child, tick_)) {
            return false;
        }
        promise.m_child.destroy();
        // Cleared because the promise's destructor would otherwise destroy the child a second
        // time.
        promise.m_child = {};
    } else if (!promise.Ready(tick_)) {
        return false;
    }
    // Cleared before resuming, since the body records its next wait while it runs.
    promise.m_wait = promise_type::Wait::None;
    promise.m_condition = nullptr;
    coro_.resume();
    return coro_.done();
}

}  // namespace engine

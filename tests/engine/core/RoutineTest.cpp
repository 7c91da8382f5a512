/*
 * Exercises coroutine routines started on a component: when they resume, in which order, and what
 * happens to their frames when they are stopped. The Host component offers small routines that
 * write the current tick into a list, and the tests start them, advance the game by a number of
 * ticks and compare that list. Guard objects inside some routines show whether a frame was really
 * destroyed and not merely left asleep. The fixture makes a new Host for each test, with tick
 * counting from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::Routine;
using engine::WaitSeconds;
using engine::WaitTicks;
using engine::WaitUntil;

// Counts live instances, so a test can tell whether a routine's locals were destroyed.
struct Guard {
    static inline int Alive = 0;
    Guard() { ++Alive; }
    ~Guard() { --Alive; }
};

// Each routine appends to m_resumedAt when it gets past a wait, so the list shows both the tick
// and the order of resumption.
class Host : public engine::Component {
public:
    std::vector<uint64_t> m_resumedAt;
    bool m_flag = false;

    Routine Seconds(float seconds_) {
        // Lives in the coroutine frame, so it dies when the routine finishes or when its frame is
        // destroyed at a wait.
        Guard guard;
        m_resumedAt.push_back(engine::Time::TickCount());
        co_await WaitSeconds{seconds_};
        m_resumedAt.push_back(engine::Time::TickCount());
    }
    Routine Condition() {
        // The condition reads m_flag through this, so the test can release the routine from
        // outside.
        co_await WaitUntil{[this] { return m_flag; }};
        m_resumedAt.push_back(engine::Time::TickCount());
    }
    Routine Child() {
        co_await WaitTicks{3};
        m_resumedAt.push_back(engine::Time::TickCount());
    }
    Routine Parent() {
        co_await Child();
        // The offset tells the parent's entry from the child's when both fall in the same tick.
        m_resumedAt.push_back(engine::Time::TickCount() + 1000);
    }
    // Takes a pointer to the caller's handle, which must stay alive until this routine has
    // resumed.
    Routine Stops(engine::RoutineHandle* other_) {
        co_await WaitTicks{1};
        other_->Stop();
    }
    Routine StopsItself() {
        Guard guard;
        co_await WaitTicks{1};
        // Stops the routine that is running. The body goes on to its next co_await, so the tick
        // after this line is recorded but 999 is not.
        StopAllRoutines();
        m_resumedAt.push_back(engine::Time::TickCount());
        co_await WaitTicks{1};
        m_resumedAt.push_back(999);
    }
};

class RoutineTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Guard::Alive = 0;
        m_host = Rt().CreateObject("host").AddComponent<Host>();
    }
    Host* m_host = nullptr;
};

// The expected ticks follow from 60 ticks per second: 0.25 s is 15 ticks. 0.01 s is 0.6 of a tick
// and resumes at 1, and a wait of 0 also lasts until the next tick.
TEST_F(RoutineTest, RunsToFirstWaitAtOnceAndResumesAfterGameTime) {
    struct Case {
        float m_seconds;
        uint64_t m_resumeTick;
    };
    for (const Case& c : {Case{0.25f, 15}, Case{1.0f, 60}, Case{0.0f, 1}, Case{0.01f, 1}}) {
        SCOPED_TRACE(c.m_seconds);
        // Each row needs a fresh runtime, or the tick count would go on from the row before.
        TearDown();
        SetUp();
        m_host->StartRoutine(m_host->Seconds(c.m_seconds));
        ASSERT_EQ(m_host->m_resumedAt, (std::vector<uint64_t>{0}));
        // Stops one tick short, to prove that the routine does not resume early.
        Tick(static_cast<int>(c.m_resumeTick) - 1);
        EXPECT_EQ(m_host->m_resumedAt.size(), 1u);
        Tick();
        EXPECT_EQ(m_host->m_resumedAt, (std::vector<uint64_t>{0, c.m_resumeTick}));
        EXPECT_EQ(Guard::Alive, 0);
    }
}

TEST_F(RoutineTest, WaitsForAConditionAndForAChildRoutine) {
    m_host->StartRoutine(m_host->Condition());
    m_host->StartRoutine(m_host->Parent());
    Tick(2);
    EXPECT_TRUE(m_host->m_resumedAt.empty());
    m_host->m_flag = true;
    Tick();
    // All three entries belong to tick 3: the condition was started first, then the child ends its
    // three ticks, and the parent goes on at once in the same tick.
    EXPECT_EQ(m_host->m_resumedAt, (std::vector<uint64_t>{3, 3, 1003}));
    EXPECT_FALSE(m_host->HasRoutines());
}

TEST_F(RoutineTest, StoppingDestroysFramesAndLocals) {
    m_host->StartRoutine(m_host->Seconds(1.0f));
    EXPECT_EQ(Guard::Alive, 1);
    m_host->StopAllRoutines();
    // One tick more than the 60 after which the routine would have resumed.
    Tick(61);
    EXPECT_EQ(Guard::Alive, 0);
    EXPECT_EQ(m_host->m_resumedAt.size(), 1u);
}

TEST_F(RoutineTest, ARoutineMayStopItsOwnOwner) {
    m_host->StartRoutine(m_host->StopsItself());
    Tick(3);
    EXPECT_EQ(m_host->m_resumedAt, (std::vector<uint64_t>{1}));
    EXPECT_EQ(Guard::Alive, 0);
}

TEST_F(RoutineTest, AHandleStopsOneRoutineAndTellsWhetherItEnded) {
    EXPECT_TRUE(engine::RoutineHandle().Ended());
    engine::RoutineHandle victim = m_host->StartRoutine(m_host->Seconds(1.0f));
    // Started after the victim and stopping it in the routine phase: the witness after it
    // still resumes in that tick.
    const engine::RoutineHandle killer = m_host->StartRoutine(m_host->Stops(&victim));
    const engine::RoutineHandle witness = m_host->StartRoutine(m_host->Seconds(0.01f));
    const engine::RoutineHandle later = m_host->StartRoutine(m_host->Seconds(0.25f));
    // Victim, witness and later each hold a guard; the killer has none.
    EXPECT_EQ(Guard::Alive, 3);
    EXPECT_FALSE(victim.Ended());
    Tick();
    EXPECT_TRUE(victim.Ended());
    EXPECT_TRUE(killer.Ended());
    EXPECT_TRUE(witness.Ended());
    EXPECT_FALSE(later.Ended());
    EXPECT_EQ(m_host->m_resumedAt, (std::vector<uint64_t>{0, 0, 0, 1}));
    EXPECT_EQ(Guard::Alive, 1);
    victim.Stop();  // already ended: nothing happens
    // The 15th tick in all, when the wait of 0.25 s is due.
    Tick(14);
    EXPECT_TRUE(later.Ended());
    EXPECT_EQ(m_host->m_resumedAt, (std::vector<uint64_t>{0, 0, 0, 1, 15}));

    const engine::RoutineHandle dropped = m_host->StartRoutine(m_host->Seconds(1.0f));
    m_host->StopAllRoutines();
    EXPECT_TRUE(dropped.Ended());
    // The host dies with its object, so m_host must not be used after the next tick; the handle
    // can still be asked.
    const engine::RoutineHandle orphan = m_host->StartRoutine(m_host->Seconds(1.0f));
    Rt().Destroy(m_host->GetGameObject());
    Tick();
    EXPECT_TRUE(orphan.Ended());
    EXPECT_EQ(Guard::Alive, 0);
}

TEST_F(RoutineTest, NothingResumesOnADestroyedOrDeactivatedOwner) {
    m_host->StartRoutine(m_host->Seconds(0.1f));
    Host* other = Rt().CreateObject("other").AddComponent<Host>();
    other->StartRoutine(other->Seconds(0.1f));
    // Deactivating keeps the object alive, so its list can be read later. The destroyed host's
    // list cannot, which leaves the guards to vouch for it.
    std::vector<uint64_t>* otherLog = &other->m_resumedAt;
    Tick(2);
    Rt().Destroy(m_host->GetGameObject());
    other->GetGameObject().SetActive(false);
    EXPECT_EQ(otherLog->size(), 1u);
    // Well past the 6 ticks of the 0.1 s wait.
    Tick(20);
    EXPECT_EQ(Guard::Alive, 0);
    EXPECT_EQ(otherLog->size(), 1u);
}

}  // namespace

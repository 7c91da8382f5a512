#include <gtest/gtest.h>

#include "engine/core/BouncingBox.h"
#include "engine/core/WorldHash.h"
#include "support/EngineFixture.h"

namespace {

class GoldenHashTest : public testsupport::EngineTest {
protected:
    uint64_t Play(uint32_t seed_, int ticks_) {
        TearDown();
        SetUp();
        testsupport::BuildBouncingBox(Rt(), seed_);
        Tick(ticks_);
        return engine::HashCombine(engine::HashWorld(Rt()),
                                   static_cast<uint64_t>(testsupport::BouncingBoxBlocksLeft(Rt())));
    }
};

TEST_F(GoldenHashTest, TheSameScriptedSceneEndsTheSameBitForBit) {
    const uint64_t first = Play(5, 900);
    EXPECT_EQ(Play(5, 900), first);
    // Recorded once; a change here means the simulation no longer replays old
    // runs the same way (on purpose or not).
    EXPECT_EQ(first, 1263771778475141008ull);
    EXPECT_NE(Play(6, 900), first);
    // Blocks were really hit and removed along the way.
    Play(5, 900);
    EXPECT_LT(testsupport::BouncingBoxBlocksLeft(Rt()), 48);
}

}  // namespace

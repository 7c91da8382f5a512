#include "engine/core/Runtime.h"
#include "lumenfold/endless/EndlessManager.h"
#include "lumenfold/play/GameManager.h"
#include "support/PlayFixture.h"

namespace {

using lf::GameState;

class EndlessOpeningTest : public testsupport::PlayTest {};

// A story's event sets how the next season opens; the first season's opening does not come back.
TEST_F(EndlessOpeningTest, StoryEventsOpenTheNextSeason) {
    auto& endless = *Rt().CreateObject("Endless").AddComponent<lf::EndlessManager>();
    endless.m_familySize = 2;
    endless.m_strength = 6;
    lf::GameManager& manager = Scene(0);
    manager.UseMap("0,0\n0,0\nx,x");
    manager.Begin();
    Tick(kTicksPerSecond);
    EXPECT_EQ(Rt().FindByName("Avalanche"), nullptr);

    for (const bool avalanche : {true, false}) {
        SCOPED_TRACE(avalanche ? "avalanche" : "snow");
        manager.StopPlay();  // between seasons
        if (avalanche) {
            manager.SetAvalanche();
        } else {
            manager.SetStartRain();
        }
        manager.Begin();
        const size_t blocks = manager.Blocks().size();  // the fresh board
        Tick(kTicksPerSecond / 2);
        EXPECT_NE(Rt().FindByName(avalanche ? "Avalanche" : "HeavySnow"), nullptr);
        Tick(3 * kTicksPerSecond);
        EXPECT_GT(manager.Blocks().size(), blocks);
    }
    // A season without an event opens plainly.
    manager.StopPlay();
    manager.Begin();
    Tick(kTicksPerSecond / 2);
    EXPECT_EQ(Rt().FindByName("Avalanche"), nullptr);
    EXPECT_EQ(Rt().FindByName("HeavySnow"), nullptr);
}

}  // namespace

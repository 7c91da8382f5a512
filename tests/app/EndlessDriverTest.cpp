/*
 * Plays one endless round inside the test process, with the grass fed to the caribou by hand, and
 * checks that the driver counts the win once.
 */
#include <string>

#include "engine/physics/Collider2D.h"
#include "lumenfold/endless/LF_EndlessCanvas.h"
#include "lumenfold/menus/TypingSimulator.h"
#include "lumenfold/play/Grass.h"
#include "lumenfold/session/LevelDriver.h"
#include "support/GameSceneFixture.h"

namespace {

using lf::GameState;

class EndlessDriverTest : public testsupport::GameSceneTest {};

// A player in a window reads the story as long as they like; the round still counts once.
TEST_F(EndlessDriverTest, PlayersRoundCountsOnceWhileItsStoryIsRead) {
    std::string error;
    lf::LevelDriver* driver = lf::StartEndless(Rt(), 5, 0, nullptr, error);
    ASSERT_NE(driver, nullptr) << error;
    driver->m_leaveStory = false;
    driver->m_maxPlayTicks = 0;
    Tick(2);
    LeaveChapter();
    ASSERT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    while (lf::GameManager::CurrentState() == GameState::GAME) {
        ASSERT_TRUE(TickUntil(Aiming));
        // Fetched before Fire, since a launched caribou can no longer be found as the waiting one.
        lf::Caribou* caribou = lf::Caribou::FindWaiting();
        Rt().FindObjectOfType<lf::CaribouAimer>()->Fire();
        for (lf::Grass* grass : Rt().FindObjectsOfType<lf::Grass>()) {
            if (!grass->m_eaten) {
                // Calling the trigger directly lets each launch eat one uneaten grass, wherever
                // the shot would have flown.
                caribou->OnTriggerEnter2D(
                    *grass->GetGameObject().GetComponent<engine::Collider2D>());
                break;
            }
        }
        Tick(kTicksPerSecond / 2);
    }
    ASSERT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    // Five more seconds in the finished state give the driver many ticks in which a second count
    // would show.
    Tick(5 * kTicksPerSecond);
    EXPECT_EQ(driver->RoundsWon(), 1);
    EXPECT_FALSE(driver->Ended());
    EXPECT_NE(driver->Summary().find("endless: reached Summer 2000, 1 rounds,"), std::string::npos)
        << driver->Summary();
}

}  // namespace

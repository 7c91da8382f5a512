/*
 * Runs a level or an endless run without a window and gathers what came of it. PlayHeadless resets
 * the statics, opens a store in memory, builds a runtime and ticks it until the driver ends or
 * stops, or the tick limit is reached. The driver's results and the board read by ReadBoard are
 * copied into a PlayResult while the runtime still lives, since the runtime is gone when the
 * function returns.
 */
#include "lumenfold/session/LevelSession.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/EngineStatics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/Grass.h"
#include "lumenfold/session/GameStatics.h"
#include "lumenfold/session/LaunchSources.h"

namespace lf {

// The level comes from the caller because the result does not keep it; the screen size is the one
// the play really ran with.
LaunchRecord PlayResult::Record(int level_) const {
    LaunchRecord record;
    record.m_level = level_;
    record.m_screenWidth = m_screenWidth;
    record.m_screenHeight = m_screenHeight;
    record.m_launches = m_launches;
    return record;
}

// Counts from the live scene, so it must run while the runtime exists; without a manager every
// count stays 0.
BoardState ReadBoard() {
    BoardState board;
    const lf::GameManager* manager = lf::GameManager::Instance;
    if (manager == nullptr) {
        return board;
    }
    board.m_grassEaten = manager->GrassHits();
    board.m_grassNeeded = manager->m_grassNeeded;
    board.m_movesLeft = manager->MoveCount();
    std::vector<int> above(static_cast<size_t>(std::max(0, manager->Columns())), 0);
    for (const lf::Block* block : manager->Blocks()) {
        // Broken blocks and those switched off in the scene cover nothing, so they count neither
        // as blocks nor as cover.
        if (block->m_dead || !block->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        ++board.m_blocks;
        board.m_stones += block->m_stone ? 1 : 0;
        // The cast turns a negative column into a huge number, so this one comparison rejects
        // columns off either side of the board.
        if (static_cast<size_t>(block->m_column) < above.size()) {
            ++above[static_cast<size_t>(block->m_column)];
        }
    }
    // Uneaten grass in columns holding 4 and 2 blocks gives 2. INT_MAX surviving the loop means no
    // uneaten grass was found, which is reported as 0, the same as grass lying bare.
    int fewest = INT_MAX;
    for (const lf::Grass* grass : engine::Runtime::Instance->FindObjectsOfType<lf::Grass>()) {
        if (!grass->m_eaten && static_cast<size_t>(grass->m_column) < above.size()) {
            fewest = std::min(fewest, above[static_cast<size_t>(grass->m_column)]);
        }
    }
    board.m_fewestAbove = fewest == INT_MAX ? 0 : fewest;
    return board;
}

PlayResult PlayHeadless(const HeadlessSetup& setup_, LaunchSource& source_,
                        SceneRegistrar registerScenes_) {
    engine::ResetEngineStatics();
    lf::ResetGameStatics();
    if (setup_.m_screenWidth > 0 && setup_.m_screenHeight > 0) {
        engine::Screen::SetSize(setup_.m_screenWidth, setup_.m_screenHeight);
    }
    UseFreshPrefs();
    LevelData::PlayInstead(setup_.m_level, setup_.m_instead);
    PlayResult result;
    // Read back after the optional resize, so the result holds the true size even when the setup
    // left it at 0.
    result.m_screenWidth = engine::Screen::Width();
    result.m_screenHeight = engine::Screen::Height();
    {
        auto runtime = std::make_unique<engine::Runtime>();
        if (registerScenes_ != nullptr) {
            registerScenes_(*runtime);
        }
        LevelDriver* driver =
            setup_.m_endless
                ? StartEndless(*runtime, setup_.m_seed, setup_.m_rounds, &source_, result.m_error)
                : StartLevel(*runtime, setup_.m_level, &source_, result.m_error);
        if (driver != nullptr) {
            driver->m_maxPlayTicks = setup_.m_maxPlayTicks;
            // The driver belongs to the scene and can vanish during a tick, so it is looked up
            // through the handle after each one instead of through the raw pointer.
            const engine::Handle<LevelDriver> handle(driver);
            // Past the cap by a margin: a driver that never began (no manager) ends here too.
            const int tickLimit = setup_.m_maxPlayTicks + 2 * engine::Time::kTicksPerSecond;
            for (int i = 0; i < tickLimit; ++i) {
                runtime->Tick();
                const LevelDriver* d = handle.Get();
                if (d == nullptr || d->Ended() || d->Stopped()) {
                    break;
                }
            }
            if (const LevelDriver* d = handle.Get()) {
                result.m_ended = d->Ended();
                result.m_won = d->Won();
                result.m_stopped = d->Stopped();
                result.m_failed = d->Failed();
                result.m_didNotEnd = d->DidNotEnd();
                result.m_problem = d->Problem();
                result.m_playTicks = d->PlayTicks();
                result.m_launches = d->Launches();
                // The hash noted at the end counts only for a play that ended; otherwise the board
                // is hashed as it stands now.
                result.m_hash = d->Ended() ? d->Hash() : d->CurrentHash();
                result.m_summary = d->Summary();
                result.m_roundsWon = d->RoundsWon();
                result.m_board = ReadBoard();
                // Neither ended nor stopped means the loop used up its ticks; a problem the driver
                // already gave is kept.
                if (!d->Ended() && !d->Stopped() && result.m_problem.empty()) {
                    result.m_problem = "the level never began";
                }
            } else {
                result.m_error = "the level driver was removed";
            }
            if (setup_.m_atEnd) {
                setup_.m_atEnd(*runtime);
            }
        }
        // Only a replay has launches left over; with another kind of source the count stays 0.
        if (auto* replay = dynamic_cast<ReplaySource*>(&source_)) {
            result.m_unusedLaunches = replay->Unused();
        }
    }
    engine::PlayerPrefs::Close();
    lf::ResetGameStatics();
    return result;
}

}  // namespace lf

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lumenfold/play/LevelData.h"
#include "lumenfold/replay/LaunchRecord.h"
#include "lumenfold/session/LevelDriver.h"

namespace engine {
class Runtime;
}

namespace lf {

inline constexpr int kStoryLevels = LevelData::kStoryLevelCount;

// The board when a headless play stopped, for reports and for scoring a search.
struct BoardState {
    int m_grassEaten = 0;
    int m_grassNeeded = 0;
    int m_movesLeft = 0;
    int m_blocks = 0;  // unbroken blocks, stone included
    int m_stones = 0;
    int m_fewestAbove = 0;  // blocks above the least covered uneaten grass
};

struct PlayResult {
    std::string m_error;  // set when the play could not run at all (no game scene)
    bool m_ended = false;
    bool m_won = false;
    bool m_stopped = false;    // the source stopped it
    bool m_failed = false;     // the source asked for a launch that could not happen
    bool m_didNotEnd = false;  // the cap ran out before a win or a loss
    std::string m_problem;
    int m_playTicks = 0;
    int m_unusedLaunches = 0;
    std::vector<Launch> m_launches;
    uint64_t m_hash = 0;
    std::string m_summary;
    int m_roundsWon = 0;  // endless: rounds won before the run stopped
    BoardState m_board;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    LaunchRecord Record(int level_) const;
};

struct HeadlessSetup {
    int m_level = 1;
    // Played instead of m_level's record (a shared code's level), with m_level's looks.
    std::optional<LevelInformation> m_instead;
    bool m_endless = false;  // an endless run instead of m_level
    uint32_t m_seed = 0;
    int m_rounds = 0;
    int m_screenWidth = 0;  // 0: the headless default
    int m_screenHeight = 0;
    int m_maxPlayTicks = kDefaultMaxPlayTicks;
    // Called once the play stopped, with the scene still as it ended (a screenshot, say).
    std::function<void(engine::Runtime&)> m_atEnd;
};

// Registers the scenes a play may load; the game's own come from scenes::RegisterAll.
using SceneRegistrar = void (*)(engine::Runtime&);

// Plays one level headless from fresh statics and a fresh store in memory, ticking as fast
// as it can until the level ends, the source stops it or the cap runs out.
PlayResult PlayHeadless(const HeadlessSetup& setup_, LaunchSource& source_,
                        SceneRegistrar registerScenes_);

BoardState ReadBoard();

}  // namespace lf

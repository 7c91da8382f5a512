#pragma once

#include <array>
#include <optional>

#include "lumenfold/play/LevelInformation.h"

namespace engine {
class DataFile;
}

namespace lf {

// The levels of data/levels.toml: record 0 is the endless board, 1 to 15 the story levels.
class LevelData {
public:
    static constexpr int kLevelCount = 16;
    static constexpr int kStoryLevelCount = kLevelCount - 1;

    using Table = std::array<LevelInformation, kLevelCount>;

    // Read on first use.
    static const Table& Levels();
    // Every record of file_ (none: every record is the empty endless board). A missing or bad
    // field is reported in one line and read as the empty endless board's, so play goes on.
    static Table Read(const std::optional<engine::DataFile>& file_);

    // A number outside 0..15 is reported once and answered with record 0, the endless board,
    // so a bad caller still gets a playable level.
    static const LevelInformation& LoadLevelInfo(int level_);
    static int GetTrack(int level_);
};

}  // namespace lf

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

    // A level from elsewhere (a shared code) played instead of story level level_, whose
    // picture, season and music it borrows; the other levels stay the table's.
    static void PlayInstead(int level_, std::optional<LevelInformation> instead_);
    // What the level scene plays for level_.
    static const LevelInformation& Played(int level_);
    // Whether level_ is played from elsewhere (no chapter of the story).
    static bool PlaysInstead(int level_) { return s_instead.has_value() && level_ == s_insteadOf; }

private:
    static inline int s_insteadOf = 0;
    static inline std::optional<LevelInformation> s_instead;
};

}  // namespace lf

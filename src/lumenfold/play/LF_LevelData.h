#pragma once

#include <array>

#include "lumenfold/play/LF_LevelInformation.h"

namespace lf {

// The compiled-in levels: record 0 is the endless board, 1 to 15 the story levels.
class LF_LevelData {
public:
    static constexpr int kLevelCount = 16;
    static constexpr int kStoryLevelCount = kLevelCount - 1;

    static const std::array<LF_LevelInformation, kLevelCount>& Levels();

    // A number outside 0..15 is reported once and answered with record 0, the endless board,
    // so a bad caller still gets a playable level.
    static const LF_LevelInformation& LoadLevelInfo(int level_);
    static int GetTrack(int level_);
};

}  // namespace lf

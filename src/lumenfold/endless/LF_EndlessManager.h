#pragma once

#include "engine/core/Component.h"

namespace lf {

// Endless mode's seasons and family, as far as the level play asks for them.
class LF_EndlessManager : public engine::Component {
public:
    int m_familySize = 3;  // grass to find this season
    int m_strength = 10;   // launches this season
    int m_seasonsPlayed = 0;

    void Awake() override;

    // New block odds for the coming board.
    void NewOdds() {}
    // A block code 0 to 4 for one cell of an endless board.
    int RandomBlock();
    // Moves on to the next season.
    void ChangeArt() { ++m_seasonsPlayed; }
};

// Tells the story between two endless seasons.
class LF_EndlessStoryGenerator : public engine::Component {
public:
    int m_storiesTold = 0;

    void AddStory() { ++m_storiesTold; }
};

}  // namespace lf

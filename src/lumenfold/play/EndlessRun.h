#pragma once

#include "engine/core/Component.h"

namespace lf {

// An endless run as the rules see it. Its presence in a scene makes the level an endless one:
// the family's size is the grass to reach and its strength the moves; the run itself keeps the
// seasons, their odds, story and coins.
class EndlessRun : public engine::Component {
public:
    virtual int FamilySize() const = 0;
    virtual int Strength() const = 0;
    // The music of the season in force.
    virtual int SeasonTrack() const = 0;
    // Takes the next odds set for the coming board.
    virtual void NewOdds() = 0;
    // A block code 0 to 4 for one cell of the board, drawn under those odds.
    virtual int RandomBlock() = 0;
    // The season was survived: the next one begins, with its story and its coins.
    virtual void SeasonSurvived() = 0;
};

}  // namespace lf

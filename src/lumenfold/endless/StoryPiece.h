#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "lumenfold/config/Season.h"

namespace lf {

// One story the family may live through between two endless seasons.
struct StoryPiece {
    std::string m_story;  // may carry "<NAME>"
    // Run when the player starts the round after this story.
    std::vector<std::function<void()>> m_event;
    std::array<bool, kSeasonCount> m_seasons{};  // by Season: when it may be told
    bool m_addFamilyMember = false;
    bool m_removeFamilyMember = false;
    FamilyMember m_familyMember = FamilyMember::Player;
    // What the words take for granted of the family before its change: told only then.
    int m_needsChildren = 0;
    bool m_needsMate = false;
    int m_needsFamilySize = 0;  // the player included
};

}  // namespace lf

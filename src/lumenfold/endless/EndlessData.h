#pragma once

#include <map>
#include <string>
#include <vector>

#include "lumenfold/config/Season.h"
#include "lumenfold/endless/StoryPiece.h"

namespace lf {

class EndlessManager;

// One story as data/endless.toml gives it: the piece without its event, and the event's name.
struct StoryEntry {
    StoryPiece m_piece;
    std::string m_event;  // "", "avalanche" or "snow"
};

// Endless mode's tunables and stories, as data/endless.toml gives them.
struct EndlessData {
    int m_familySize = 0;
    int m_strength = 0;
    int m_mateStrength = 0;
    int m_babyStrength = 0;
    int m_maxFamilySize = 0;
    bool m_hasMate = false;
    int m_children = 0;
    std::vector<SeasonOdds> m_odds;
    std::vector<std::string> m_labels;
    std::vector<StoryEntry> m_stories;
    std::map<std::string, std::string> m_texts;  // [texts], by key

    // The text under key_ of [texts]; a missing one is reported once and reads as "".
    const std::string& Text(const std::string& key_) const;

    // Read and checked once; a problem is reported in one line naming the file and the
    // entry, and the entry is left out (an odds set or a story) or read as 0.
    static const EndlessData& Get();
    static EndlessData Parse(const std::string& text_, const std::string& name_);
    // Puts the family, odds and labels on a manager, as the scene sets them.
    void Apply(EndlessManager& manager_) const;
};

}  // namespace lf

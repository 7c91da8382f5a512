#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lumenfold/replay/LaunchRecord.h"
#include "lumenfold/session/LevelSession.h"

namespace lf::solve {

struct SearchOptions {
    int m_level = 1;
    // Searched instead of m_level's record (a shared code's level), with m_level's looks.
    std::optional<LevelInformation> m_instead;
    // The scenes each play may load (scenes::RegisterAll for the game's own).
    SceneRegistrar m_registerScenes = nullptr;
    double m_seconds = 60.0;
    int m_fan = 41;   // launch directions tried at each decision point, across the aimer's arc
    int m_beam = 12;  // boards kept from one decision point to the next
    int m_workers = 1;
    int m_maxMoveTicks = 60 * 60;  // a move lasting longer than this never ends
    // Endless: a run of this seed, won once m_rounds rounds are won.
    bool m_endless = false;
    uint32_t m_seed = 0;
    int m_rounds = 0;
};

struct SearchResult {
    bool m_won = false;
    lf::LaunchRecord m_record;  // the winning launches, as --replay reads them
    int m_simulations = 0;
    int m_depth = 0;  // decision points searched
    double m_seconds = 0.0;
    bool m_outOfTime = false;
    std::vector<std::string> m_endlessMoves;  // launch sequences whose last move never ended
    int m_bestRounds = 0;                     // endless: the most rounds any searched play won
};

// The headless play these options search: the level, or the endless run and its time limit.
lf::HeadlessSetup PlaySetup(const SearchOptions& options_);

// Beam search over launch directions, move by move, each candidate replayed from a fresh
// scene; stops at the first win, or when the beam empties or the time runs out.
SearchResult Search(const SearchOptions& options_);

}  // namespace lf::solve

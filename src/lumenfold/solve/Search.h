#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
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
    // Once a win is found, the simulations the search may spend trying every shorter launch
    // sequence of the fan's directions (boards met twice tried once); 0 tries none.
    int m_proofSimulations = 20000;
    // Hears, in the searching thread, of every simulation done and the launches it tried.
    std::function<void(int simulations_, int depth_)> m_progress;
    // Set from any thread to stop the search within a few frames' time.
    const std::atomic<bool>* m_cancel = nullptr;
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
    int m_par = 0;                            // the fewest launches of a win found; 0 for none
    // No launch sequence of the fan's directions shorter than m_par wins, moves lasting at
    // most m_maxMoveTicks; otherwise m_par is only the best found.
    bool m_proven = false;
    bool m_cancelled = false;
};

// The headless play these options search: the level, or the endless run and its time limit.
lf::HeadlessSetup PlaySetup(const SearchOptions& options_);

// Beam search over launch directions, move by move, each candidate replayed from a fresh
// scene; stops at the first win, or when the beam empties, the time runs out or it is
// cancelled. After a win it tries every shorter sequence, within m_proofSimulations, to
// prove the win's launch count the fewest (or find a shorter win, which it keeps).
SearchResult Search(const SearchOptions& options_);

}  // namespace lf::solve

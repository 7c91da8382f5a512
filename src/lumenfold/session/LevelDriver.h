#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "lumenfold/replay/LaunchRecord.h"

namespace engine {
class Runtime;
}
namespace lf {
class Caribou;
class CaribouAimer;
}  // namespace lf

namespace lf {

// Unattended play gives up after this much game time.
inline constexpr int kDefaultMaxPlayTicks = 20 * 60 * engine::Time::kTicksPerSecond;
inline constexpr int kEndlessMaxPlayTicks = 50 * kDefaultMaxPlayTicks;

// Decides the launches of an unattended play; asked before every tick of play.
class LaunchSource {
public:
    virtual ~LaunchSource() = default;
    // tick_: the tick of play about to run; waiting_: a caribou waits and the aimer shows.
    // A target launches the waiting caribou toward it on this tick.
    virtual std::optional<engine::Vec2> Next(int tick_, bool waiting_) = 0;
    // True ends the play before this tick (a search stops at a decision point).
    virtual bool Stop(int /*tick_*/, bool /*waiting_*/) { return false; }
};

// Runs one story level for the command line and the tools: leaves the chapter screen after
// the manager's first frame (or waits for the player to), launches what its source decides
// (or records the player's own launches), and notes the end with a hash of the board and
// counters.
class LevelDriver : public engine::Component {
public:
    LaunchSource* m_source = nullptr;  // null: the player launches
    int m_level = 0;
    int m_maxPlayTicks = kDefaultMaxPlayTicks;  // 0: no cap (a window)
    // Leaves the chapter screen at the manager's first frame, straight into play without the
    // how-to-play pages; false waits for the player to.
    bool m_leaveStory = true;
    std::function<void(const LevelDriver&)> m_onEnd;  // once, at the end of the ending tick
    // Endless: the run's seed, and the won rounds after which it stops (0: until one is lost).
    bool m_endless = false;
    uint32_t m_seed = 0;
    int m_rounds = 0;

    void Update() override;
    void BeforeTick();
    void AfterTick();

    bool Began() const { return m_began; }
    bool Ended() const { return m_ended; }
    bool Stopped() const { return m_stopped; }
    bool Won() const { return m_won; }
    // Why play ended without a win or loss of the level's own (the time cap, a bad launch).
    const std::string& Problem() const { return m_problem; }
    bool Failed() const { return m_failed; }  // the source asked for an impossible launch
    // Stopped by the cap or the caller before the level was won or lost: neither a win nor
    // a loss. Ended() is true as well, since play is over.
    bool DidNotEnd() const { return m_didNotEnd; }
    // Stops a play that is still running (the window's last frame), as the cap does.
    void GiveUp();
    int PlayTicks() const { return m_playTick; }
    int LastLaunchTick() const { return m_launches.empty() ? 0 : m_launches.back().m_tick; }
    const std::vector<Launch>& Launches() const { return m_launches; }
    LaunchRecord Record() const;
    uint64_t Hash() const { return m_hash; }
    // Hash of the board and counters as they are now.
    uint64_t CurrentHash() const;
    // "level N: won, K launches, G grass, hash H" (lost, or did not end); endless:
    // "endless: reached SEASON YEAR, R rounds, family F, hash H"
    std::string Summary() const;
    int RoundsWon() const { return m_roundsWon; }

private:
    void Finish(bool won_, std::string problem_);
    // Past the endless story screen, as its continue control does.
    void LeaveEndlessStory();

    bool m_began = false;
    bool m_checkedHowToPlay = false;
    bool m_ended = false;
    bool m_stopped = false;
    bool m_won = false;
    bool m_failed = false;
    bool m_didNotEnd = false;
    int m_playTick = 0;
    int m_grass = 0;
    int m_roundsWon = 0;
    bool m_betweenRounds = false;  // endless: the story screen of a won round is up
    uint64_t m_hash = 0;
    std::string m_problem;
    std::optional<engine::Vec2> m_pending;
    engine::Handle<lf::CaribouAimer> m_aimer;
    std::vector<Launch> m_launches;
};

// True while a caribou waits for a launch and the aimer shows: a decision point.
bool AwaitingLaunch();

// Loads the game scene for level_ (scenes registered) and adds a driver. Null, with a reason,
// when there is no game scene.
LevelDriver* StartLevel(engine::Runtime& runtime_, int level_, LaunchSource* source_,
                        std::string& error_);

// A driver for the level scene being built, which runs it as a window plays it (no time cap):
// past the chapter, launching what source_ decides or what the player does.
LevelDriver* AttachDriver(engine::Runtime& runtime_, LaunchSource* source_);

// Loads the endless scene with the play generator seeded by seed_ and adds a driver that
// stops after rounds_ won rounds (0: at the first lost one).
LevelDriver* StartEndless(engine::Runtime& runtime_, uint32_t seed_, int rounds_,
                          LaunchSource* source_, std::string& error_);

// Adds a driver to the endless scene being built, its generator seeded with seed_ first, that
// records the player's own launches, the story screens waiting for the player.
LevelDriver* RecordEndless(engine::Runtime& runtime_, uint32_t seed_);

// Adds a driver to the endless scene being built that plays back someone's launches, past every
// story screen, to the run's end.
LevelDriver* WatchEndless(engine::Runtime& runtime_, uint32_t seed_, LaunchSource* source_);

// A store in memory with the how-to-play pages marked seen: unattended plays start at once
// and give the same board on every run.
void UseFreshPrefs();

}  // namespace lf

#pragma once

#include <optional>
#include <vector>

#include "lumenfold/replay/LaunchRecord.h"
#include "lumenfold/session/LevelDriver.h"

namespace lf {

// Ticks a decision point lasts before an unattended launch, as a player would look first.
inline constexpr int kThinkTicks = 12;

// A bot's pause before each launch: true once the waiting caribou has waited kThinkTicks,
// then it starts over for the next one.
class ThinkPause {
public:
    bool Over(int tick_, bool waiting_);

private:
    int m_waitingSince = 0;
};

// Aims each move at the uneaten grass with the fewest blocks above it, a little to one side
// or the other from move to move, so a board that stops one line opens another.
class AutoplaySource : public LaunchSource {
public:
    std::optional<engine::Vec2> Next(int tick_, bool waiting_) override;
    static engine::Vec2 ChooseTarget(int move_);

private:
    ThinkPause m_pause;
    int m_move = 0;
};

// Fires every caribou the same way as soon as it may, degrees from straight down: a thumb
// on one spot, never aiming. What endless mode must not reward.
class FixedAimSource : public LaunchSource {
public:
    explicit FixedAimSource(float degrees_) : m_degrees(degrees_) {}
    std::optional<engine::Vec2> Next(int tick_, bool waiting_) override;

private:
    float m_degrees;
    ThinkPause m_pause;
};

// The launches of a record, each on its own tick.
class ReplaySource : public LaunchSource {
public:
    explicit ReplaySource(std::vector<Launch> launches_) : m_launches(std::move(launches_)) {}
    std::optional<engine::Vec2> Next(int tick_, bool waiting_) override;
    int Unused() const { return static_cast<int>(m_launches.size() - m_next); }

private:
    std::vector<Launch> m_launches;
    size_t m_next = 0;
};

}  // namespace lf

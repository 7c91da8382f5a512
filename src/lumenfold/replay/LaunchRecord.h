#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lf {

// One launch: the tick of play it happened on (1 is the first tick after the level began)
// and the world point the caribou was sent toward.
struct Launch {
    int m_tick = 0;
    engine::Vec2 m_target;
};

// Every launch of one play, as --record writes it and --replay reads it.
struct LaunchRecord {
    int m_level = 0;
    int m_screenWidth = 0;  // the board's layout follows the screen, so a replay needs it
    int m_screenHeight = 0;
    std::vector<Launch> m_launches;
    // An endless run (level 0): its seed and round limit.
    bool m_endless = false;
    uint32_t m_seed = 0;
    int m_rounds = 0;
};

inline constexpr int kMaxRecordedLaunches = 10000;
inline constexpr int kMaxRecordedTick = 100000000;

// The text form: a header line, then "tick x y" per launch with x, y as hex floats so the
// bits come back exactly. Lines starting with '#' are comments.
std::string FormatRecord(const LaunchRecord& record_);
// False with a one-line reason naming the line for anything malformed.
bool ParseRecord(const std::string& text_, LaunchRecord& record_, std::string& error_);

bool WriteRecordFile(const std::string& path_, const LaunchRecord& record_, std::string& error_);
bool ReadRecordFile(const std::string& path_, LaunchRecord& record_, std::string& error_);

}  // namespace lf

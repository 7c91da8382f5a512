#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lf {

// The daily run: an endless run whose seed is the UTC date, so every player meets the same
// boards that day.
class DailyRun {
public:
    // Days since 1970-01-01 of a "YYYY-MM-DD" calendar date from 2000 to 9999; false otherwise.
    static bool ParseDate(std::string_view text_, int& days_);
    // The day's run seed, within the range --seed takes (0 to 2147483647).
    static uint32_t Seed(int days_);
    // Today's date in UTC, as ParseDate reads it.
    static std::string Today();
    // Set by the title menu's Daily entry and read as the endless scene is built: the run to
    // come is today's.
    static inline bool m_chosen = false;
};

}  // namespace lf

/*
 * Turns a date text into a day number and a day number into a run seed, and writes today's UTC
 * date in the form the parser reads.
 */
#include "lumenfold/endless/DailyRun.h"

#include <chrono>
#include <cstdio>

namespace lf {

bool DailyRun::ParseDate(std::string_view text_, int& days_) {
    // With the length fixed at 10, the indexes used below are all in range. A failed parse leaves
    // days_ as it was.
    if (text_.size() != 10 || text_[4] != '-' || text_[7] != '-') {
        return false;
    }
    auto number = [&](size_t from_, size_t count_, int& out_) {
        out_ = 0;
        for (size_t i = from_; i < from_ + count_; ++i) {
            // Digits only, so a sign or a space is refused too.
            if (text_[i] < '0' || text_[i] > '9') {
                return false;
            }
            out_ = out_ * 10 + (text_[i] - '0');
        }
        return true;
    };
    int year = 0;
    int month = 0;
    int day = 0;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || year < 2000) {
        return false;
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Refuses days the calendar lacks, such as 2023-02-29.
    if (!date.ok()) {
        return false;
    }
    // 2000-01-01 gives 10957 and the next day 10958.
    days_ = std::chrono::sys_days(date).time_since_epoch().count();
    return true;
}

uint32_t DailyRun::Seed(int days_) {
    // Neighbouring days must not give neighbouring seeds: mixed, then cut to 31 bits.
    uint64_t z = static_cast<uint64_t>(days_) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // A shift by 33 leaves 31 of the 64 bits, so the seed also fits a signed int.
    return static_cast<uint32_t>(z >> 33);
}

std::string DailyRun::Today() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day date{today};
    char text[16];
    // Zero padding keeps the text at 10 characters, which ParseDate insists on.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace lf

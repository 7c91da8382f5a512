/*
 * Turns a LaunchRecord into text and back, and moves that text to and from disk. ReadRecordFile
 * applies a size limit and a check for zero bytes before ParseRecord takes the text line by line,
 * header first and then launches. ParseRecord fills a local record and hands it over only once the
 * last line has passed, so a failed read leaves the caller's record as it was and puts the reason
 * in error_.
 */
#include "lumenfold/replay/LaunchRecord.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/TextFile.h"

namespace lf {
namespace {
constexpr const char* kMagic = "lumenfold-launches";
constexpr int kFormatVersion = 1;
// 4 MiB, or 4,194,304 bytes: at the limit of 10,000 launches that still leaves about 419 bytes for
// each line.
constexpr size_t kMaxFileBytes = 4u << 20;

// Whole-token integer in [min_, max_].
bool ToInt(const std::string& token_, long min_, long max_, int& out_) {
    // Twelve characters are enough for any 32-bit value with its sign: -2147483648 has eleven.
    if (token_.empty() || token_.size() > 12) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(token_.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x and fails.
    // The range check comes before the cast, so narrowing to int loses nothing.
    if (errno != 0 || *end != '\0' || v < min_ || v > max_) {
        return false;
    }
    out_ = static_cast<int>(v);
    return true;
}

bool ToFloat(const std::string& token_, float& out_) {
    if (token_.empty() || token_.size() > 40) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(token_.c_str(), &end);
    // strtof reads "nan" and "inf" without an error, hence the isfinite test. Coordinates may lie
    // up to one million either side of zero.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1.0e6f) {
        return false;
    }
    out_ = v;
    return true;
}

std::vector<std::string> Tokens(const std::string& line_) {
    std::vector<std::string> out;
    std::istringstream in(line_);
    std::string t;
    while (in >> t) {
        out.push_back(t);
    }
    return out;
}
}  // namespace

std::string FormatRecord(const LaunchRecord& record_) {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "%s %d level %d screen %dx%d\n", kMagic, kFormatVersion,
                  record_.m_level, record_.m_screenWidth, record_.m_screenHeight);
    out += line;
    if (record_.m_endless) {
        // The newline comes off so the endless fields join the header line: "lumenfold-launches 1
        // level 0 screen 1080x1920 endless 7 12" then has the nine tokens ParseRecord looks for.
        out.pop_back();
        std::snprintf(line, sizeof line, " endless %u %d\n", record_.m_seed, record_.m_rounds);
        out += line;
    }
    out += "# tick x y: tick of play, world point aimed at (hex floats)\n";
    for (const Launch& launch : record_.m_launches) {
        std::snprintf(line, sizeof line, "%d %a %a\n", launch.m_tick,
                      static_cast<double>(launch.m_target.x),
                      static_cast<double>(launch.m_target.y));
        out += line;
    }
    return out;
}

bool ParseRecord(const std::string& text_, LaunchRecord& record_, std::string& error_) {
    LaunchRecord parsed;
    std::istringstream in(text_);
    std::string line;
    int number = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string> t = Tokens(line);
        // Skipped lines have already been counted, so an error names the line as an editor shows
        // it. The empty test must come first, since a blank line has no t[0].
        if (t.empty() || t[0][0] == '#') {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!header) {
            int version = 0;
            // An endless run adds "endless SEED ROUNDS" and plays level 0.
            parsed.m_endless = t.size() == 9 && t[6] == "endless";
            int seed = 0;
            if (parsed.m_endless &&
                (!ToInt(t[7], 0, 2147483647L, seed) || !ToInt(t[8], 0, 1000000, parsed.m_rounds))) {
                error_ = where + "expected \"endless SEED ROUNDS\" with whole numbers of 0 or more";
                return false;
            }
            parsed.m_seed = static_cast<uint32_t>(seed);
            const size_t x = t.size() >= 6 ? t[5].find('x') : std::string::npos;
            // The size test leads the chain, so a short line fails before any missing token is
            // read. "1080x1920" splits at the x into width and height; the level must be 0 for an
            // endless run and 1 to 1000 otherwise.
            if ((t.size() != 6 && !parsed.m_endless) || t[0] != kMagic ||
                !ToInt(t[1], 1, 1000, version) || t[2] != "level" ||
                !ToInt(t[3], parsed.m_endless ? 0 : 1, parsed.m_endless ? 0 : 1000,
                       parsed.m_level) ||
                t[4] != "screen" || x == std::string::npos ||
                !ToInt(t[5].substr(0, x), 1, 16384, parsed.m_screenWidth) ||
                !ToInt(t[5].substr(x + 1), 1, 16384, parsed.m_screenHeight)) {
                error_ = where + "expected \"" + kMagic + " 1 level N screen WxH\"";
                return false;
            }
            // The pattern above lets versions up to 1000 through, so a well-formed header of
            // another version gets its own message.
            if (version != kFormatVersion) {
                error_ = where + "format version " + t[1] + " is not known here (only 1)";
                return false;
            }
            header = true;
            continue;
        }
        Launch launch;
        if (t.size() != 3 || !ToInt(t[0], 1, kMaxRecordedTick, launch.m_tick) ||
            !ToFloat(t[1], launch.m_target.x) || !ToFloat(t[2], launch.m_target.y)) {
            error_ = where + "expected \"tick x y\" with a positive whole tick and finite x, y";
            return false;
        }
        // Ticks must rise strictly: after a launch on tick 40, a second one on 40 is refused and
        // 41 is accepted.
        if (!parsed.m_launches.empty() && launch.m_tick <= parsed.m_launches.back().m_tick) {
            error_ = where + "tick " + t[0] + " does not come after the launch before it";
            return false;
        }
        // Tested before the push, so launch 10,000 is still taken and the next one fails.
        if (static_cast<int>(parsed.m_launches.size()) >= kMaxRecordedLaunches) {
            error_ = where + "more than " + std::to_string(kMaxRecordedLaunches) + " launches";
            return false;
        }
        parsed.m_launches.push_back(launch);
    }
    if (!header) {
        error_ = "no header line (\"" + std::string(kMagic) + " 1 level N screen WxH\")";
        return false;
    }
    record_ = std::move(parsed);
    return true;
}

bool WriteRecordFile(const std::string& path_, const LaunchRecord& record_, std::string& error_) {
    std::string reason;
    if (!engine::WriteWholeFile(path_, FormatRecord(record_), reason)) {
        error_ = "could not write " + path_ + " (" + reason + ")";
        return false;
    }
    return true;
}

bool ReadRecordFile(const std::string& path_, LaunchRecord& record_, std::string& error_) {
    std::string text;
    std::string reason;
    if (!engine::ReadTextFile(path_, kMaxFileBytes, text, reason)) {
        error_ = "cannot read the launch record " + path_ + " (" + reason + ")";
        return false;
    }
    // Must come before parsing: the number readers work on C strings, and a zero byte inside a
    // token would look like its end.
    if (text.find('\0') != std::string::npos) {
        error_ = path_ + " is not a text file";
        return false;
    }
    if (!ParseRecord(text, record_, error_)) {
        error_ = path_ + ": " + error_;
        return false;
    }
    return true;
}

}  // namespace lf

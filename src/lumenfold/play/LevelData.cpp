/*
 * Turns the level data file into a fixed table of sixteen records and decides which record a level
 * number plays. Each record is read field by field against the empty endless board, so a missing
 * or bad field costs that field alone. Levels builds the table on its first call and it stays
 * constant afterwards. A level given to PlayInstead is held beside the table and reaches callers
 * through Played, while LoadLevelInfo and GetTrack keep answering from the table.
 */
#include "lumenfold/play/LevelData.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "lumenfold/play/MapText.h"

namespace lf {

namespace {

// Also the upper limit of the grass field. The rows written out below have eight cells too, so a
// new width means changing them as well.
constexpr int kBoardWidth = 8;
// Board compares a file's last row with this as exact text, so even an added space makes the whole
// board fall back.
constexpr const char* kGrassRow = "x,x,x,x,x,x,x,x";

// The endless board: what a level reads where its own data is missing or bad.
LevelInformation EmptyBoard() {
    std::string board;
    for (int row = 0; row < 8; ++row) {
        board += "0,0,0,0,0,0,0,0\n";
    }
    // The grass row goes last without a line break, because SplitLines keeps empty lines and would
    // see one more row. The values after the board double as the fallbacks of ReadRecord: 3 grass,
    // 10 moves, a rain chance of 0.125.
    return LevelInformation(board + kGrassRow, true, false, true, 0, 3, 10, 1, 0.125f, 0, 0);
}

class RecordReader {
public:
    // For level 3 the prefix is "level_3.", so the field "weather.rain_every" is looked up as
    // "level_3.weather.rain_every".
    RecordReader(const engine::DataFile& file_, int level_)
        : m_file(file_), m_prefix("level_" + std::to_string(level_) + ".") {}

    int Int(const char* field_, int fallback_, int lowest_, int highest_) const {
        if (!Present(field_)) {
            return fallback_;
        }
        const int value = m_file.GetInt(m_prefix + field_, fallback_);
        // Both limits are allowed values: 99 moves pass, while 100 are reported and become the
        // fallback 10.
        if (value < lowest_ || value > highest_) {
            return Bad(field_,
                       "is " + std::to_string(value) + ", outside " + std::to_string(lowest_) +
                           " to " + std::to_string(highest_),
                       fallback_);
        }
        return value;
    }

    float Chance(const char* field_, float fallback_) const {
        if (!Present(field_)) {
            return fallback_;
        }
        const float value = m_file.GetFloat(m_prefix + field_, fallback_);
        if (value < 0.0f || value > 1.0f) {
            return Bad(field_, "is outside 0 to 1", fallback_);
        }
        return value;
    }

    bool Flag(const char* field_, bool fallback_) const {
        return Present(field_) ? m_file.GetBool(m_prefix + field_, fallback_) : fallback_;
    }

    // Rows joined by "\n"; every row eight cells, the last one grass.
    std::string Board(const std::string& fallback_) const {
        if (!Present("board")) {
            return fallback_;
        }
        const std::vector<std::string> rows = m_file.GetStrings(m_prefix + "board", {});
        // The empty check must come first, since back() on an empty vector is undefined.
        if (rows.empty() || rows.back() != kGrassRow) {
            return Bad("board", "does not end in the grass row", fallback_);
        }
        std::string board;
        for (const std::string& row : rows) {
            // One row of the wrong width rejects the whole board, so a level never mixes its own
            // rows with the fallback's.
            if (static_cast<int>(SplitCells(row).size()) != kBoardWidth) {
                return Bad("board",
                           "has a row that is not " + std::to_string(kBoardWidth) + " cells wide",
                           fallback_);
            }
            // The break goes before every row but the first. An empty row counts as one cell and
            // was refused above, so an empty board here means the first row.
            board += board.empty() ? row : "\n" + row;
        }
        return board;
    }

private:
    bool Present(const char* field_) const {
        if (m_file.Has(m_prefix + field_)) {
            return true;
        }
        engine::LogWarning(m_file.Name() + ": " + m_prefix + field_ +
                           " is missing; that level uses the endless board's");
        return false;
    }

    // T follows from the fallback, so a caller of any field type can report and return in one
    // statement.
    template <typename T>
    T Bad(const char* field_, const std::string& why_, T fallback_) const {
        engine::LogWarning(m_file.Name() + ": " + m_prefix + field_ + " " + why_ +
                           "; that level uses the endless board's");
        return fallback_;
    }

    // A reference, so the reader must not outlive the file; ReadRecord uses it within one call.
    const engine::DataFile& m_file;
    std::string m_prefix;
};

LevelInformation ReadRecord(const engine::DataFile& file_, int level_) {
    const LevelInformation empty = EmptyBoard();
    const RecordReader read(file_, level_);
    return LevelInformation(read.Board(empty.m_level),
                            read.Flag("weather.allow_rain", empty.m_allowRain),
                            read.Flag("weather.start_rain", empty.m_startRain),
                            read.Flag("weather.slush_rain", empty.m_slushRain),
                            read.Int("seed", empty.m_seed, 0, std::numeric_limits<int>::max()),
                            read.Int("grass", empty.m_grassNeeded, 1, kBoardWidth),
                            read.Int("moves", empty.m_moves, 1, 99),
                            read.Int("weather.rain_every", empty.m_rain, 1, 99),
                            read.Chance("weather.rain_chance", empty.m_rainChance),
                            read.Int("how_to_play", empty.m_howToPlayUnlock, 0, 99),
                            read.Int("track", empty.m_track, 0, 99));
}

// LevelInformation has no default constructor, so the array can't be made first and filled later.
// The index pack expands to one initializer per level, run in order from 0.
template <size_t... Is>
LevelData::Table MakeTable(const engine::DataFile* file_, std::index_sequence<Is...>) {
    if (file_ == nullptr) {
        // Is is named only to repeat the expression once per level; its value is dropped.
        return {{((void)Is, EmptyBoard())...}};
    }
    return {{ReadRecord(*file_, static_cast<int>(Is))...}};
}

}  // namespace

LevelData::Table LevelData::Read(const std::optional<engine::DataFile>& file_) {
    return MakeTable(file_.has_value() ? &*file_ : nullptr,
                     std::make_index_sequence<kLevelCount>{});
}

const LevelData::Table& LevelData::Levels() {
    // Built on first use, so no other static can see it half made.
    static const Table levels = Read(engine::DataFile::Load(engine::DataPath("levels.toml")));
    return levels;
}

const LevelInformation& LevelData::LoadLevelInfo(int level_) {
    if (level_ < 0 || level_ >= kLevelCount) {
        engine::LogWarning("Level " + std::to_string(level_) +
                           " does not exist; playing the endless board instead");
        return Levels()[0];
    }
    return Levels()[static_cast<size_t>(level_)];
}

// Passing no level ends the substitution. The number then has no effect, since Played and
// PlaysInstead check for a level first.
void LevelData::PlayInstead(int level_, std::optional<LevelInformation> instead_) {
    s_insteadOf = level_;
    s_instead = std::move(instead_);
}

// A reference to the substituted level holds only until the next PlayInstead, whereas one into the
// table lasts as long as the program's statics.
const LevelInformation& LevelData::Played(int level_) {
    return s_instead.has_value() && level_ == s_insteadOf ? *s_instead : LoadLevelInfo(level_);
}

int LevelData::GetTrack(int level_) {
    return LoadLevelInfo(level_).m_track;
}

}  // namespace lf

/*
 * Holds a board as the editor changes it, converts it to the shared form and back, and judges
 * whether it can be played. Board text has the top row first and the grass line last, while
 * m_cells counts rows up from the grass, so both conversions flip the rows. Problem tries the
 * share code writer and then counts the grass within reach, and Code gives a code only when
 * Problem finds nothing.
 */
#include "lumenfold/edit/EditedLevel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "lumenfold/config/GameTexts.h"
#include "lumenfold/play/LevelInformation.h"
#include "lumenfold/play/MapText.h"

namespace lf {

namespace {

// Fresh grass the caribou can get to from the top of the board: through any block but stone,
// which never breaks, and down the walls of the screen between the rows.
int ReachableGrass(const EditedLevel& level_) {
    constexpr int kColumns = EditedLevel::kColumns;
    // Only the rows in use are held, so m_rows must be at least 1 for the top row below to exist.
    std::vector<std::array<bool, kColumns>> open(static_cast<size_t>(level_.m_rows));
    std::vector<std::array<bool, kColumns>> reached(static_cast<size_t>(level_.m_rows));
    for (int r = 0; r < level_.m_rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            open[static_cast<size_t>(r)][static_cast<size_t>(c)] =
                level_.Cell(r, c) != EditKind::Stone;
            reached[static_cast<size_t>(r)][static_cast<size_t>(c)] = false;
        }
    }
    std::vector<std::pair<int, int>> todo;
    const int top = level_.m_rows - 1;
    for (int c = 0; c < kColumns; ++c) {
        if (open[static_cast<size_t>(top)][static_cast<size_t>(c)]) {
            reached[static_cast<size_t>(top)][static_cast<size_t>(c)] = true;
            todo.emplace_back(top, c);
        }
    }
    // A flood fill with a stack. A cell is marked as it is added, so it is added once at most and
    // the loop ends. Steps also go up, so a way may pass under a stone and climb again.
    while (!todo.empty()) {
        const auto [r, c] = todo.back();
        todo.pop_back();
        constexpr std::array<std::pair<int, int>, 4> kSteps{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
        for (const auto& [dr, dc] : kSteps) {
            const int nr = r + dr;
            const int nc = c + dc;
            if (nr < 0 || nr >= level_.m_rows || nc < 0 || nc >= kColumns) {
                continue;
            }
            auto& seen = reached[static_cast<size_t>(nr)][static_cast<size_t>(nc)];
            if (!seen && open[static_cast<size_t>(nr)][static_cast<size_t>(nc)]) {
                seen = true;
                todo.emplace_back(nr, nc);
            }
        }
    }
    int grass = 0;
    for (int c = 0; c < kColumns; ++c) {
        // Grass counts when it is fresh and the block on it was reached: with all eight fresh and
        // stone in columns 0 to 2 of row 0, at most 5 count.
        if (level_.m_grass[static_cast<size_t>(c)] && reached[0][static_cast<size_t>(c)]) {
            ++grass;
        }
    }
    return grass;
}

}  // namespace

// Fills all kMaxRows rows and not just those in use, so a row added later is already snow. The
// zeroed array alone would hold the character of value 0, which is not the digit '0'.
EditedLevel::EditedLevel() {
    for (auto& row : m_cells) {
        row.fill(EditKind::Snow);
    }
    m_grass.fill(true);
}

EditKind EditedLevel::Cell(int row_, int column_) const {
    // Checked against kMaxRows and not m_rows, so blocks above the rows in use are kept and can
    // still be read.
    if (row_ < 0 || row_ >= kMaxRows || column_ < 0 || column_ >= kColumns) {
        return EditKind::Snow;
    }
    return m_cells[static_cast<size_t>(row_)][static_cast<size_t>(column_)];
}

void EditedLevel::SetCell(int row_, int column_, EditKind kind_) {
    if (row_ >= 0 && row_ < kMaxRows && column_ >= 0 && column_ < kColumns) {
        m_cells[static_cast<size_t>(row_)][static_cast<size_t>(column_)] = kind_;
    }
}

int EditedLevel::FreshGrass() const {
    return static_cast<int>(std::count(m_grass.begin(), m_grass.end(), true));
}

SharedLevel EditedLevel::Shared() const {
    std::string board;
    // With two rows, row 1 becomes the first line, row 0 the second and the grass the third. The
    // cast works because the enum's values are the text's digits.
    for (int r = m_rows - 1; r >= 0; --r) {
        for (int c = 0; c < kColumns; ++c) {
            board += static_cast<char>(Cell(r, c));
            board += c + 1 < kColumns ? "," : "\n";
        }
    }
    for (int c = 0; c < kColumns; ++c) {
        board += m_grass[static_cast<size_t>(c)] ? "x" : "e";
        board += c + 1 < kColumns ? "," : "";
    }
    // The early first weather is passed on only when there is weather at all. The wet share
    // becomes a fraction: 4 gives 4 / 16 = 0.25.
    return SharedLevel{LevelInformation(board, m_weather, m_weather && m_weatherFirst, m_slush,
                                        m_avalanche ? kAvalancheSeed : 0, m_grassNeeded, m_moves,
                                        m_every, static_cast<float>(m_wet) / kWetSteps, 0, 0),
                       m_look};
}

EditedLevel EditedLevel::FromShared(const SharedLevel& shared_) {
    EditedLevel level;
    const LevelInformation& info = shared_.m_level;
    const std::vector<std::string> rows = SplitLines(info.m_level);
    // The last line is the grass, so five lines make four rows. Past kMaxRows, the topmost lines
    // are left out.
    level.m_rows = std::clamp(static_cast<int>(rows.size()) - 1, 1, kMaxRows);
    for (int r = 0; r < level.m_rows && static_cast<size_t>(r) + 1 < rows.size(); ++r) {
        // Counts back from the line above the grass: with five lines, row 0 reads rows[3] and row
        // 3 reads rows[0].
        const std::vector<std::string> cells =
            SplitCells(rows[rows.size() - 2 - static_cast<size_t>(r)]);
        for (size_t c = 0; c < cells.size() && c < static_cast<size_t>(kColumns); ++c) {
            // Anything but a single character becomes snow, as does a character outside '0' to
            // '5'.
            const char code = cells[c].size() == 1 ? cells[c][0] : '0';
            level.SetCell(
                r, static_cast<int>(c),
                code >= '0' && code <= '5' ? static_cast<EditKind>(code) : EditKind::Snow);
        }
    }
    const std::vector<std::string> grass = SplitCells(rows.back());
    for (size_t c = 0; c < static_cast<size_t>(kColumns); ++c) {
        // A column missing from the line counts as eaten.
        level.m_grass[c] = c < grass.size() && grass[c] == "x";
    }
    level.m_moves = info.m_moves;
    level.m_grassNeeded = info.m_grassNeeded;
    level.m_weather = info.m_allowRain;
    level.m_weatherFirst = info.m_startRain;
    level.m_slush = info.m_slushRain;
    level.m_every = info.m_rain;
    // Rounds to the nearest sixteenth: 0.3 * 16 = 4.8 becomes 5, where a plain cast would give 4.
    level.m_wet = static_cast<int>(std::lround(info.m_rainChance * kWetSteps));
    // Only the presence of a seed is kept, so a level with seed 7 is written again with
    // kAvalancheSeed.
    level.m_avalanche = info.m_seed != 0;
    level.m_look = shared_.m_look;
    return level;
}

std::string EditedLevel::Problem() const {
    std::string error;
    if (WriteShareCode(Shared(), error).empty()) {
        return error;
    }
    // Reach ignores the number of moves, so a level that passes here is not yet shown to be
    // winnable; that takes a proof.
    const int reachable = ReachableGrass(*this);
    if (reachable < m_grassNeeded) {
        return GameTexts::Fill("editor.rule_walled", {{"reached", std::to_string(reachable)},
                                                      {"needed", std::to_string(m_grassNeeded)}});
    }
    return "";
}

std::string EditedLevel::Code() const {
    if (!Problem().empty()) {
        return "";
    }
    std::string error;
    return WriteShareCode(Shared(), error);
}

}  // namespace lf

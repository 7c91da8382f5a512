#pragma once

#include <array>
#include <optional>
#include <string>

#include "lumenfold/share/ShareCode.h"

namespace lf {

// The kinds a cell of a player's board holds, in the board text's own digits.
enum class EditKind : char {
    Snow = '0',
    Ice = '1',
    Slush = '2',
    Stone = '3',
    Cracked = '4',
    Science = '5',
};

// A level as the player builds it in the editor: the board of the game's width, rows counted
// up from the grass, and the numbers a share code carries. Every cell holds a block, as every
// cell of a board text does; a cleared cell is snow, the ground every board starts from.
class EditedLevel {
public:
    static constexpr int kColumns = 8;
    static constexpr int kMaxRows = 16;
    static constexpr int kMaxCount = 99;
    static constexpr int kWetSteps = 16;  // the share of wet weather, in sixteenths
    // The seed an avalanche opens with: any seed opens one, and a fixed one plays the same.
    static constexpr int kAvalancheSeed = 1;

    EditedLevel();

    int m_rows = 5;
    // Row 0 sits on the grass.
    std::array<std::array<EditKind, kColumns>, kMaxRows> m_cells{};
    std::array<bool, kColumns> m_grass{};  // fresh (true) or eaten
    int m_moves = 5;
    int m_grassNeeded = 2;
    // Weather every m_every launches, or none; wet (rain, or slush) m_wet sixteenths of the
    // time, else snow; the first one on the first move or after the countdown.
    bool m_weather = false;
    int m_every = 3;
    int m_wet = 0;
    bool m_slush = false;
    bool m_weatherFirst = false;
    bool m_avalanche = false;
    int m_look = 1;  // the story level whose picture, season and music it borrows

    EditKind Cell(int row_, int column_) const;
    void SetCell(int row_, int column_, EditKind kind_);
    int FreshGrass() const;

    SharedLevel Shared() const;
    static EditedLevel FromShared(const SharedLevel& shared_);

    // "" when the level can be played and shared, else why not, in one line.
    std::string Problem() const;
    // The share code; "" when Problem() is not.
    std::string Code() const;

    bool operator==(const EditedLevel& other_) const = default;
};

}  // namespace lf

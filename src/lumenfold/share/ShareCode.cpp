/*
 * Turns a level into a short text code and back. Writing checks the level, packs its fields and
 * board into bits, spells each five bits as one character and puts a version, length and checksum
 * in front. Reading undoes this in the same order, refusing at the first thing wrong, and runs the
 * same level check on what it decoded. PackShareCode and ReadShareCode must agree on the order and
 * width of every field, as nothing in the payload names them.
 */
#include "lumenfold/share/ShareCode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/play/MapText.h"

namespace lf {

namespace {

// A character's position is its five-bit value, so reordering these 32 would change the meaning of
// every existing code. I, L, O and U are left out.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kColumns = GameManager::kMaxBoardColumns;
constexpr int kMaxRows = GameManager::kMaxBoardRows;
// A version character, then the payload's length in characters (6 bits) and its checksum
// (14 bits) in four characters.
constexpr int kHeaderChars = 5;
constexpr int kMaxPayloadChars = kShareCodeMaxLength - kHeaderChars;
// Values run from 0 to 16 inclusive, which is why the field takes five bits and not four.
constexpr int kRainSteps = 16;  // the rain chance is kept in sixteenths
constexpr int kMaxCount = 99;   // moves, rain spacing, how-to-play page, track
constexpr char kScience = '5';

// The bits of each cell kind ("0" to "5") on the board: a prefix code.
struct CellCode {
    // Sent highest bit first; only the lowest m_length bits count.
    uint32_t m_bits;
    int m_length;
};
// Indexed by the cell's digit, so the order matters. No code begins another: 0 and 10 end at once,
// and every four bits starting with 11 are taken, so a reader finds a kind within four bits.
constexpr CellCode kCellCodes[] = {
    {0b0, 1},     // snow
    {0b1100, 4},  // ice
    {0b1101, 4},  // slush
    {0b10, 2},    // stone
    {0b1110, 4},  // cracked ice
    {0b1111, 4},  // science block
};

// Gives -1 for a character outside the alphabet, lower case included; Canonical has to come first
// for typed text.
int ValueOf(char c_) {
    const size_t at = kAlphabet.find(c_);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The code's own letter for c_, with lower case and the look-alikes folded; 0 for none.
char Canonical(char c_) {
    if (c_ >= 'a' && c_ <= 'z') {
        c_ = static_cast<char>(c_ - 'a' + 'A');
    }
    if (c_ == 'I' || c_ == 'L') {
        return '1';
    }
    if (c_ == 'O') {
        return '0';
    }
    return ValueOf(c_) >= 0 ? c_ : 0;
}

// A 32-bit FNV-1a hash folded to 14 bits by xoring its upper parts onto the lowest. The version
// character is hashed too, so a mistyped version is caught as well as a mistyped payload.
uint32_t Checksum(std::string_view version_, std::string_view payload_) {
    uint32_t hash = 2166136261u;
    for (std::string_view part : {version_, payload_}) {
        for (char c : part) {
            // Going through uint8_t gives the same hash whether char is signed or not.
            hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
        }
    }
    return (hash ^ (hash >> 14) ^ (hash >> 28)) & 0x3FFFu;
}

// Collects bits one by one and spells them in fives only in Text, so fields need not line up with
// characters.
class BitWriter {
public:
    // Highest bit first; bits of value_ above bits_ are dropped without notice, so the caller must
    // keep the value in range.
    void Put(uint32_t value_, int bits_) {
        for (int i = bits_ - 1; i >= 0; --i) {
            m_bits.push_back(((value_ >> i) & 1u) != 0);
        }
    }
    // A small number as its bit count in lengthBits_ bits, then the bits.
    void PutSized(uint32_t value_, int lengthBits_) {
        // With three length bits, 5 is written as 011 then 101, and 0 as 000 alone. The bit count
        // must itself fit in lengthBits_: three length bits allow values up to 127.
        int bits = 0;
        while (bits < 32 && (value_ >> bits) != 0) {
            ++bits;
        }
        Put(static_cast<uint32_t>(bits), lengthBits_);
        Put(value_, bits);
    }
    std::string Text() const {
        std::string text;
        for (size_t i = 0; i < m_bits.size(); i += 5) {
            int value = 0;
            for (size_t b = i; b < i + 5; ++b) {
                // Places past the end count as 0, so the last character is padded: leftover bits
                // 101 become 10100, which is 20, the letter M.
                value = value * 2 + (b < m_bits.size() && m_bits[b] ? 1 : 0);
            }
            text += kAlphabet[static_cast<size_t>(value)];
        }
        return text;
    }

private:
    std::vector<bool> m_bits;
};

// Reads back what BitWriter wrote. It only views the text, which must outlive it and hold nothing
// but letters of the alphabet.
class BitReader {
public:
    explicit BitReader(std::string_view text_) : m_text(text_) {}
    // False once the text has run out; the value then reads as 0.
    bool Get(int bits_, uint32_t& value_) {
        value_ = 0;
        for (int i = 0; i < bits_; ++i) {
            const size_t at = m_next / 5;
            if (at >= m_text.size()) {
                return false;
            }
            // Bit 7 lies in character 1 at offset 2, so that character's value is shifted right by
            // 4 - 2 = 2.
            const int bit = (ValueOf(m_text[at]) >> (4 - static_cast<int>(m_next % 5))) & 1;
            value_ = (value_ << 1) | static_cast<uint32_t>(bit);
            ++m_next;
        }
        return true;
    }
    bool GetSized(int lengthBits_, uint32_t& value_) {
        uint32_t bits = 0;
        // The read stops at the first part that fails; the limit of 31 bits keeps the value within
        // a signed int.
        return Get(lengthBits_, bits) && bits <= 31 && Get(static_cast<int>(bits), value_);
    }

private:
    std::string_view m_text;
    size_t m_next = 0;
};

// Both ends are allowed; an empty string means the value is in range.
std::string Range(const char* what_, int value_, int lowest_, int highest_) {
    if (value_ >= lowest_ && value_ <= highest_) {
        return "";
    }
    return std::string(what_) + " is " + std::to_string(value_) + "; it must be " +
           std::to_string(lowest_) + " to " + std::to_string(highest_);
}

// The rules a level must keep to be played: "" when it does, else the first one it breaks.
std::string Check(const SharedLevel& shared_) {
    const LevelInformation& level = shared_.m_level;
    const std::vector<std::string> rows = SplitLines(level.m_level);
    // The last line is the grass, so it is not counted among the rows of blocks.
    const int blockRows = static_cast<int>(rows.size()) - 1;
    if (blockRows < 1 || blockRows > kMaxRows) {
        return "the board has " + std::to_string(std::max(blockRows, 0)) +
               " rows of blocks above the grass; a board has 1 to " + std::to_string(kMaxRows);
    }
    int science = 0;
    int grass = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string> cells = SplitCells(rows[r]);
        if (static_cast<int>(cells.size()) != kColumns) {
            return "row " + std::to_string(r + 1) + " of the board is not " +
                   std::to_string(kColumns) + " cells wide";
        }
        const bool grassRow = r + 1 == rows.size();
        for (const std::string& cell : cells) {
            // The grass row takes only "x" for grass and "e" for none; rows above take a single
            // digit from 0 to 5, which is what lets PackShareCode use the digit as an index.
            const bool known = grassRow ? (cell == "x" || cell == "e")
                                        : (cell.size() == 1 && cell[0] >= '0' && cell[0] <= '5');
            if (!known) {
                return "row " + std::to_string(r + 1) + " of the board has \"" + cell +
                       "\", which is no " + (grassRow ? "grass" : "block kind");
            }
            // Reading the first character is sound here because an empty cell was already refused
            // as unknown.
            science += cell[0] == kScience ? 1 : 0;
            grass += cell == "x" ? 1 : 0;
        }
    }
    if (science > 1) {
        return "the board has " + std::to_string(science) +
               " science blocks; a level has one at most";
    }
    if (grass == 0) {
        return "the board has no grass for the caribou to reach";
    }
    // Comes after the board has been counted because the grass on it is the upper limit for the
    // grass needed. All the messages are built, and the first that is not empty is returned.
    for (const std::string& problem :
         {Range("the grass needed", level.m_grassNeeded, 1, grass),
          Range("the number of moves", level.m_moves, 1, kMaxCount),
          Range("the launches between rains", level.m_rain, 1, kMaxCount),
          Range("the how-to-play page", level.m_howToPlayUnlock, 0, kMaxCount),
          Range("the music track", level.m_track, 0, kMaxCount),
          Range("the season's picture", shared_.m_look, 1, LevelData::kStoryLevelCount)}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    if (level.m_seed < 0) {
        return "the seed is below 0";
    }
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(level.m_rainChance >= 0.0f && level.m_rainChance <= 1.0f)) {
        return "the rain chance is outside 0 to 1";
    }
    return "";
}

}  // namespace

// Checks before packing because PackShareCode trusts its input. The length can only be judged
// afterwards, since it depends on which blocks the board holds.
std::string WriteShareCode(const SharedLevel& shared_, std::string& error_) {
    error_ = Check(shared_);
    if (!error_.empty()) {
        return "";
    }
    std::string code = PackShareCode(shared_);
    if (static_cast<int>(code.size()) > kShareCodeMaxLength) {
        error_ = "the board holds too many blocks for a code of " +
                 std::to_string(kShareCodeMaxLength) + " characters";
        return "";
    }
    return code;
}

// Does no checking of its own: the level must already satisfy Check, or fields lose their high
// bits and cells index outside the code table.
std::string PackShareCode(const SharedLevel& shared_) {
    const LevelInformation& level = shared_.m_level;
    const std::vector<std::string> rows = SplitLines(level.m_level);
    BitWriter bits;
    bits.Put(static_cast<uint32_t>(rows.size() - 1), 5);
    // One bit per cell, leftmost first, so the reader gets the row as one number with the left
    // cell in its highest bit.
    for (const std::string& cell : SplitCells(rows.back())) {
        bits.Put(cell == "x" ? 1u : 0u, 1);
    }
    bits.Put(static_cast<uint32_t>(level.m_grassNeeded), 4);
    bits.Put(static_cast<uint32_t>(level.m_moves), 7);
    bits.Put(level.m_allowRain ? 1u : 0u, 1);
    bits.Put(level.m_startRain ? 1u : 0u, 1);
    bits.Put(level.m_slushRain ? 1u : 0u, 1);
    bits.Put(static_cast<uint32_t>(level.m_rain), 7);
    // Rounds to the nearest sixteenth, so a chance may come back slightly changed: 0.3 gives 4.8,
    // stored as 5 and read as 0.3125.
    bits.Put(static_cast<uint32_t>(std::lround(level.m_rainChance * kRainSteps)), 5);
    bits.Put(static_cast<uint32_t>(shared_.m_look), 4);
    // Five length bits allow up to 31 bits of seed. A negative seed would need 32 as unsigned,
    // which is one reason Check refuses it.
    bits.PutSized(static_cast<uint32_t>(level.m_seed), 5);
    bits.PutSized(static_cast<uint32_t>(level.m_howToPlayUnlock), 3);
    bits.PutSized(static_cast<uint32_t>(level.m_track), 3);
    // Each row of blocks, top first: a row of snow alone is one bit; else each cell, snow in
    // one bit, stone (the commonest block) in two, the other kinds in four.
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        const std::vector<std::string> cells = SplitCells(rows[r]);
        bool blocks = false;
        for (const std::string& cell : cells) {
            blocks = blocks || cell != "0";
        }
        // The leading bit tells the reader whether cells follow. A row starting 0,3,1 is written
        // as 1, then 0, 10 and 1100.
        bits.Put(blocks ? 1u : 0u, 1);
        for (size_t c = 0; blocks && c < cells.size(); ++c) {
            const CellCode& cell = kCellCodes[static_cast<size_t>(cells[c][0] - '0')];
            bits.Put(cell.m_bits, cell.m_length);
        }
    }
    return SealShareCode(kShareCodeVersion, bits.Text());
}

// Six and fourteen bits make 20, exactly four characters, so the header needs no padding and the
// payload starts at the sixth character.
std::string SealShareCode(int version_, std::string_view payload_) {
    // The mask keeps the index within the 32 letters.
    const std::string version(1, kAlphabet[static_cast<size_t>(version_ & 31)]);
    BitWriter header;
    header.Put(static_cast<uint32_t>(payload_.size()), 6);
    header.Put(Checksum(version, payload_), 14);
    return version + header.Text() + std::string(payload_);
}

// Everything after the first loop works on the folded text, so lower case and look-alike letters
// do not upset the checksum. The level is set in the result only when no error was found.
ShareCodeRead ReadShareCode(std::string_view code_) {
    ShareCodeRead read;
    std::string code;
    for (char c : code_) {
        const char canonical = Canonical(c);
        if (canonical == 0) {
            // Spaces, control characters and bytes outside ASCII are not quoted in the message;
            // they are refused like any other stranger, so a code must arrive without separators.
            const bool printable = c > ' ' && c < 127;
            read.m_error = printable ? "it has \"" + std::string(1, c) +
                                           "\", which is not a letter or digit of a level code"
                                     : "it has a character that is not a letter or digit of a "
                                       "level code";
            return read;
        }
        code += canonical;
    }
    if (code.empty()) {
        read.m_error = "it is empty";
        return read;
    }
    const int version = ValueOf(code[0]);
    // Tested before any length, so a code from a newer version is reported as such and not as
    // damaged.
    if (version > kShareCodeVersion) {
        read.m_error = "it is a version " + std::to_string(version) +
                       " code, made by a newer game; this one reads version " +
                       std::to_string(kShareCodeVersion);
        return read;
    }
    if (version < 1) {
        read.m_error = "it does not begin as a level code does";
        return read;
    }
    if (static_cast<int>(code.size()) < kHeaderChars) {
        read.m_error = "it is cut short";
        return read;
    }
    BitReader header(std::string_view(code).substr(1, kHeaderChars - 1));
    uint32_t length = 0;
    uint32_t checksum = 0;
    // The results can be ignored because the size check above guarantees the four characters these
    // 20 bits need.
    header.Get(6, length);
    header.Get(14, checksum);
    const std::string_view payload = std::string_view(code).substr(kHeaderChars);
    // Too short and too long are told apart before the checksum, which would fail for both and say
    // less about what went wrong.
    if (payload.size() < length) {
        read.m_error = "it is cut short";
        return read;
    }
    if (payload.size() > length || length > kMaxPayloadChars) {
        read.m_error = "it has characters past its end";
        return read;
    }
    if (Checksum(std::string_view(code).substr(0, 1), payload) != checksum) {
        read.m_error = "its checksum does not match: a character is wrong";
        return read;
    }

    BitReader bits(payload);
    uint32_t rows = 0;
    uint32_t grassBits = 0;
    uint32_t needed = 0;
    uint32_t moves = 0;
    uint32_t allow = 0;
    uint32_t start = 0;
    uint32_t slush = 0;
    uint32_t rain = 0;
    uint32_t chance = 0;
    uint32_t look = 0;
    uint32_t seed = 0;
    uint32_t page = 0;
    uint32_t track = 0;
    // Fields come in the order PackShareCode put them. The chain stops at the first read that runs
    // out of text, leaving later fields at 0 and whole false.
    bool whole = bits.Get(5, rows) && bits.Get(kColumns, grassBits) && bits.Get(4, needed) &&
                 bits.Get(7, moves) && bits.Get(1, allow) && bits.Get(1, start) &&
                 bits.Get(1, slush) && bits.Get(7, rain) && bits.Get(5, chance) &&
                 bits.Get(4, look) && bits.GetSized(5, seed) && bits.GetSized(3, page) &&
                 bits.GetSized(3, track);
    // This and the next two checks wait for whole, so a short payload is reported as cut short and
    // not as a bad value. The row limit also bounds the loop that builds the board.
    if (whole && (rows < 1 || rows > static_cast<uint32_t>(kMaxRows))) {
        read.m_error = "the board has " + std::to_string(rows) +
                       " rows of blocks above the grass; a board has 1 to " +
                       std::to_string(kMaxRows);
        return read;
    }
    if (whole && chance > static_cast<uint32_t>(kRainSteps)) {
        read.m_error = "the rain chance is outside 0 to 1";
        return read;
    }
    // Keeps the later cast to int from turning the seed negative.
    if (whole && seed > 0x7FFFFFFFu) {
        read.m_error = "the seed is too large";
        return read;
    }
    std::string board;
    // Builds the board as the text LevelInformation takes: cells parted by commas, one line per
    // row.
    for (uint32_t r = 0; whole && r < rows; ++r) {
        uint32_t blocks = 0;
        whole = bits.Get(1, blocks);
        for (int c = 0; whole && c < kColumns; ++c) {
            int kind = 0;
            // A row marked as having no blocks has no cell bits, and each of its cells stays snow.
            if (blocks != 0) {
                // The prefix read so far, and its length, until it is one of the cell codes.
                uint32_t prefix = 0;
                int length = 0;
                kind = -1;
                while (whole && kind < 0) {
                    uint32_t bit = 0;
                    whole = bits.Get(1, bit);
                    prefix = prefix << 1 | bit;
                    ++length;
                    for (size_t k = 0; k < std::size(kCellCodes); ++k) {
                        // Length must match along with the bits, as leading zeros do not show in
                        // the number. Reading 1, 1, 0, 1 makes the prefix 1, 3, 6, then 13 at
                        // length 4, which is kind 2.
                        if (kCellCodes[k].m_length == length && kCellCodes[k].m_bits == prefix) {
                            kind = static_cast<int>(k);
                        }
                    }
                }
            }
            // The kind is still -1 when the text ran out inside a cell; the 0 written then does
            // not matter, as the board is dropped below.
            board += std::to_string(std::max(kind, 0));
            board += c + 1 < kColumns ? "," : "\n";
        }
    }
    if (!whole) {
        read.m_error = "it is cut short";
        return read;
    }
    for (int c = 0; c < kColumns; ++c) {
        // The grass row goes last, though its bits came near the front; the leftmost cell is in
        // the highest bit.
        board += ((grassBits >> (kColumns - 1 - c)) & 1u) != 0 ? "x" : "e";
        board += c + 1 < kColumns ? "," : "";
    }
    SharedLevel shared{
        LevelInformation(board, allow != 0, start != 0, slush != 0, static_cast<int>(seed),
                         static_cast<int>(needed), static_cast<int>(moves), static_cast<int>(rain),
                         static_cast<float>(chance) / kRainSteps, static_cast<int>(page),
                         static_cast<int>(track)),
        static_cast<int>(look)};
    // A matching checksum only shows that the text was copied correctly. Fields can hold more than
    // the rules allow, such as 127 moves in seven bits where 99 is the limit, so the level is
    // checked again.
    read.m_error = Check(shared);
    if (read.m_error.empty()) {
        read.m_shared = std::move(shared);
    }
    return read;
}

}  // namespace lf

/*
 * Checks that a level packed into a short text code reads back as the same level, and that codes
 * or boards which break the rules are refused with a reason. Most tests start from a story level,
 * turn it into a code with `WriteShareCode` and pass that, intact or altered, to `ReadShareCode`.
 * Boards the writer itself would refuse are packed with `PackShareCode`, so that the reader's own
 * checks are reached. The codes listed in `docs/levels.md` are compared with freshly written ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "lumenfold/play/LevelData.h"
#include "lumenfold/share/ShareCode.h"

namespace {

using lf::LevelData;
using lf::LevelInformation;
using lf::SharedLevel;

// The level number is also stored as the look, which is why the round trip expects `m_look` to
// equal the level.
SharedLevel Story(int level_) {
    return {LevelData::LoadLevelInfo(level_), level_};
}

// The check on `error` does not stop the test, so after a failed write the caller goes on with
// whatever code came back.
std::string CodeOf(const SharedLevel& level_) {
    std::string error;
    const std::string code = lf::WriteShareCode(level_, error);
    EXPECT_EQ(error, "");
    return code;
}

// Compares field by field, so a field added to `LevelInformation` is covered only once it has a
// line here. `level_` just labels a failure.
void ExpectSameLevel(const LevelInformation& a_, const LevelInformation& b_, int level_) {
    EXPECT_EQ(a_.m_level, b_.m_level) << level_;
    EXPECT_EQ(a_.m_allowRain, b_.m_allowRain) << level_;
    EXPECT_EQ(a_.m_startRain, b_.m_startRain) << level_;
    EXPECT_EQ(a_.m_slushRain, b_.m_slushRain) << level_;
    EXPECT_EQ(a_.m_seed, b_.m_seed) << level_;
    EXPECT_EQ(a_.m_grassNeeded, b_.m_grassNeeded) << level_;
    EXPECT_EQ(a_.m_moves, b_.m_moves) << level_;
    EXPECT_EQ(a_.m_rain, b_.m_rain) << level_;
    EXPECT_EQ(a_.m_rainChance, b_.m_rainChance) << level_;
    EXPECT_EQ(a_.m_howToPlayUnlock, b_.m_howToPlayUnlock) << level_;
    EXPECT_EQ(a_.m_track, b_.m_track) << level_;
}

TEST(ShareCode, EveryStoryLevelReadsBackAsItsTableEntry) {
    for (int level = 1; level <= LevelData::kStoryLevelCount; ++level) {
        const std::string code = CodeOf(Story(level));
        EXPECT_LE(code.size(), static_cast<size_t>(lf::kShareCodeMaxLength)) << level;
        // The code may hold only digits and capitals. The casts matter because the `cctype`
        // functions are undefined for negative `char` values.
        EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c_) {
            return std::isdigit(static_cast<unsigned char>(c_)) ||
                   std::isupper(static_cast<unsigned char>(c_));
        })) << code;
        const lf::ShareCodeRead read = lf::ReadShareCode(code);
        // This has to be an `ASSERT`: the lines below dereference the optional, which is empty
        // when the code was refused.
        ASSERT_TRUE(read.m_shared.has_value()) << level << ": " << read.m_error;
        EXPECT_EQ(read.m_shared->m_look, level);
        ExpectSameLevel(read.m_shared->m_level, LevelData::LoadLevelInfo(level), level);
    }
}

TEST(ShareCode, DocsListTheCodeOfEveryStoryLevel) {
    std::ifstream docs(std::string(LUMENFOLD_SOURCE_DIR) + "/docs/levels.md");
    ASSERT_TRUE(docs.good());
    // Matches only a whole table row, a number and then a code in backquotes, so headings and
    // prose in the document are passed over.
    const std::regex row(R"(^\| (\d+) \| `([0-9A-Z]+)` \|$)");
    // The map sorts rows by level number, so their order in the document does not matter. If a
    // number is listed twice, the later row wins.
    std::map<int, std::string> listed;
    for (std::string line; std::getline(docs, line);) {
        std::smatch match;
        if (std::regex_match(line, match, row)) {
            listed[std::stoi(match[1])] = match[2];
        }
    }
    std::string table;
    for (int level = 1; level <= LevelData::kStoryLevelCount; ++level) {
        table += "| " + std::to_string(level) + " | `" + CodeOf(Story(level)) + "` |\n";
    }
    std::string docsTable;
    for (const auto& [level, code] : listed) {
        docsTable += "| " + std::to_string(level) + " | `" + code + "` |\n";
    }
    // Comparing whole tables catches missing and surplus rows as well as wrong codes. On failure
    // the message prints the full table, ready to paste into the document; this is needed whenever
    // a story level or the code format changes.
    EXPECT_EQ(docsTable, table) << "docs/levels.md's share codes should read:\n" << table;
}

TEST(ShareCode, ReadsLowerCaseAndLookAlikes) {
    for (int level : {1, 10, 15}) {
        std::string typed = CodeOf(Story(level));
        for (char& c : typed) {
            // Turns `10AB` into `lOab`: the digits 1 and 0 become the letters they are mistaken
            // for, and the rest goes to lower case. The `O` stays a capital, so the reader also
            // has to cope with mixed case.
            c = c == '1' ? 'l' : c == '0' ? 'O' : static_cast<char>(std::tolower(c));
        }
        const lf::ShareCodeRead read = lf::ReadShareCode(typed);
        ASSERT_TRUE(read.m_shared.has_value()) << typed << ": " << read.m_error;
        ExpectSameLevel(read.m_shared->m_level, LevelData::LoadLevelInfo(level), level);
    }
}

// Level 1 with its board rows or grass row changed, packed as a code without the rules.
std::string Packed(const std::vector<std::string>& rows_, const std::string& grass_,
                   int grassNeeded_ = 1) {
    // Everything but the board and the grass needed stays as in level 1, so a refusal can only be
    // due to what the caller changed.
    SharedLevel level = Story(1);
    level.m_level.m_level.clear();
    for (const std::string& row : rows_) {
        level.m_level.m_level += row + "\n";
    }
    // The grass row comes last and has no line break after it. With no rows given it is the whole
    // text, which makes the "0 rows of blocks" case.
    level.m_level.m_level += grass_;
    level.m_level.m_grassNeeded = grassNeeded_;
    return lf::PackShareCode(level);
}

TEST(ShareCode, RefusesBadCodesWithTheirReason) {
    const std::string good = CodeOf(Story(1));
    const std::string snow = "0,0,0,0,0,0,0,0";
    const std::string grass = "x,x,x,x,x,x,x,x";
    std::string damaged = good;
    // Swapping between A and B always changes the character and keeps it a valid one, so the
    // checksum has to catch the damage, not the alphabet check.
    damaged[8] = damaged[8] == 'A' ? 'B' : 'A';
    std::string future = good;
    // The first character carries the version, and an unknown one must be reported as a newer
    // game's code rather than as a damaged one.
    future[0] = '2';
    // In the grass row `x` is grass that grows and `e` is eaten. `x,e,e,e,e,e,e,x` leaves 2
    // growing, so needing 3 is refused with the range 1 to 2. The leading space shows that input
    // is not trimmed, and the `U` that not every capital belongs to the code's alphabet.
    const struct {
        const char* m_what;
        std::string m_code;
        const char* m_reason;
    } cases[] = {
        {"a character changed", damaged, "checksum does not match"},
        {"the last character lost", good.substr(0, good.size() - 1), "cut short"},
        {"only its head", good.substr(0, 3), "cut short"},
        {"a character added", good + "0", "past its end"},
        {"a newer version", future, "version 2 code, made by a newer game"},
        {"no version", "0" + good.substr(1), "does not begin as a level code"},
        {"empty", "", "empty"},
        {"a U", good.substr(0, 6) + "U" + good.substr(6), "\"U\", which is not a letter"},
        {"a dash", good.substr(0, 6) + "-" + good.substr(6), "\"-\", which is not a letter"},
        {"a space", " " + good, "not a letter or digit"},
        {"17 rows", Packed(std::vector<std::string>(17, snow), grass), "17 rows of blocks"},
        {"no rows", Packed({}, grass), "0 rows of blocks"},
        {"two science blocks", Packed({"5,0,0,0,0,0,0,5", snow}, grass), "2 science blocks"},
        {"every grass eaten", Packed({snow}, "e,e,e,e,e,e,e,e"), "no grass"},
        {"more grass needed than grown", Packed({snow}, "x,e,e,e,e,e,e,x", 3),
         "the grass needed is 3; it must be 1 to 2"},
        {"no grass needed", Packed({snow}, grass, 0), "the grass needed is 0"},
    };
    for (const auto& c : cases) {
        const lf::ShareCodeRead read = lf::ReadShareCode(c.m_code);
        EXPECT_FALSE(read.m_shared.has_value()) << c.m_what;
        EXPECT_NE(read.m_error.find(c.m_reason), std::string::npos)
            << c.m_what << ": " << read.m_error;
    }
}

TEST(ShareCode, WriterKeepsToTheRulesAndTheLength) {
    const std::string snow = "0,0,0,0,0,0,0,0";
    // Replaces the whole board text, grass row included, and keeps the other fields of level 1.
    const auto level = [](const std::string& board_) {
        SharedLevel shared = Story(1);
        shared.m_level.m_level = board_;
        return shared;
    };
    // A full board, a quarter of it blocks and none of them stone (the cheapest), fits.
    std::string quarter;
    // Each of the 16 rows holds two blocks, so 32 of the 128 cells are filled. The single 5 in the
    // first row keeps within the limit on science blocks.
    for (int row = 0; row < 16; ++row) {
        quarter += row == 0 ? "5,0,0,0,0,0,0,2\n" : "2,0,0,1,0,0,0,0\n";
    }
    std::string error;
    const std::string code = lf::WriteShareCode(level(quarter + "x,x,x,x,x,x,x,x"), error);
    EXPECT_EQ(error, "");
    EXPECT_LE(code.size(), static_cast<size_t>(lf::kShareCodeMaxLength));

    // All 128 cells hold a valid block kind and there are no more than 16 rows, so the only ground
    // for refusal is that there are too many blocks for a code.
    std::string iceEverywhere;
    for (int row = 0; row < 16; ++row) {
        iceEverywhere += "1,1,1,1,1,1,1,1\n";
    }
    const struct {
        std::string m_board;
        const char* m_reason;
    } refused[] = {
        {iceEverywhere + "x,x,x,x,x,x,x,x", "too many blocks"},
        {snow + "\n5,5,0,0,0,0,0,0\nx,x,x,x,x,x,x,x", "2 science blocks"},
        {snow + "\nx,x,x,x,x,x,x", "not 8 cells wide"},
        {"0,0,0,9,0,0,0,0\nx,x,x,x,x,x,x,x", "\"9\", which is no block kind"},
        {snow + "\nx,x,x,x,x,x,x,q", "\"q\", which is no grass"},
    };
    for (const auto& r : refused) {
        // `error` is shared by all the calls, so each refusal has to replace the text of the one
        // before. The returned code must be empty, leaving no partial code to pass on.
        const std::string written = lf::WriteShareCode(level(r.m_board), error);
        EXPECT_EQ(written, "") << r.m_board;
        EXPECT_NE(error.find(r.m_reason), std::string::npos) << error;
    }
}

}  // namespace

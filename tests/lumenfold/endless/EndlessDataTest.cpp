/*
 * Checks the data behind endless mode from two sides. One test tallies the loaded set of stories,
 * odds and texts and asserts minimum coverage, so content can grow without breaking it. The other
 * parses a small text with deliberate mistakes and expects each bad entry to be dropped and named
 * in the log while the good ones survive.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "lumenfold/endless/EndlessData.h"
#include "support/EngineFixture.h"

namespace {

using lf::FamilyMember;

class EndlessDataTest : public testsupport::EngineTest {};

// The shipped stories cover every season and every way the family changes, and the odds
// grow harder as the year turns.
TEST_F(EndlessDataTest, ShippedDataIsAFullYearOfStoriesAndRisingOdds) {
    const lf::EndlessData& data = lf::EndlessData::Get();
    ASSERT_GE(data.m_stories.size(), 24u);
    ASSERT_EQ(data.m_labels.size(), 4u);
    int plainIn[lf::kSeasonCount] = {};
    // Indexed by the number of the family member, as is the next array, so a new kind of member
    // needs both to grow.
    int joins[3] = {};
    int leaves[3] = {};
    int named = 0;
    for (const lf::StoryEntry& entry : data.m_stories) {
        const lf::StoryPiece& p = entry.m_piece;
        // A piece with both flags set is not plain and is counted under joins and leaves alike.
        const bool plain = !p.m_addFamilyMember && !p.m_removeFamilyMember;
        for (int s = 0; s < lf::kSeasonCount; ++s) {
            plainIn[s] += plain && p.m_seasons[static_cast<size_t>(s)] ? 1 : 0;
        }
        joins[static_cast<int>(p.m_familyMember)] += p.m_addFamilyMember ? 1 : 0;
        leaves[static_cast<int>(p.m_familyMember)] += p.m_removeFamilyMember ? 1 : 0;
        named += p.m_story.find("<NAME>") != std::string::npos ? 1 : 0;
    }
    for (int s = 0; s < lf::kSeasonCount; ++s) {
        // Some season always has a story to tell whatever the family.
        EXPECT_GE(plainIn[s], 2) << data.m_labels[static_cast<size_t>(s)];
    }
    for (FamilyMember who : {FamilyMember::Mate, FamilyMember::Baby}) {
        EXPECT_GT(joins[static_cast<int>(who)], 0);
        EXPECT_GT(leaves[static_cast<int>(who)], 0);
    }
    EXPECT_GT(named, 0);

    ASSERT_EQ(data.m_odds.size(), 4u);
    // Starting below zero lets the first set pass even with odds of 0.
    float last = -1.0f;
    float lastStone = -1.0f;
    for (const lf::SeasonOdds& o : data.m_odds) {
        const float hard = o.m_stoneChance + o.m_slushChance + o.m_iceChance + o.m_crackedChance;
        // The combined odds must rise strictly from set to set, while stone alone may stay level.
        EXPECT_GT(hard, last);
        EXPECT_GE(o.m_stoneChance, lastStone);
        last = hard;
        lastStone = o.m_stoneChance;
    }
    // Three leaves room for the player, a mate and one calf.
    EXPECT_GE(data.m_maxFamilySize, 3);
    EXPECT_GT(data.m_mateStrength, 0);
    for (const char* key : {"opening", "end_title", "end_reached", "end_best", "end_initials",
                            "end_save", "end_table"}) {
        EXPECT_FALSE(data.Text(key).empty()) << key;
    }
}

TEST_F(EndlessDataTest, BadEntriesAreReportedAndLeftOut) {
    // Capture has to be on before parsing, since the reports are made during the parse.
    engine::SetLogCapture(true);
    // The first odds set totals 1.2, more than a whole, and goes. Of the pieces, the first joins
    // one member and loses another, the second names an unknown season and the third has no text;
    // just the fourth is kept.
    const lf::EndlessData data = lf::EndlessData::Parse(R"(
[[odds]]
stone = 0.6
slush = 0.6
[[odds]]
stone = 0.1
[[piece]]
text = "A mate and a calf at once."
seasons = ["spring"]
joins = "mate"
leaves = "baby"
[[piece]]
text = "In the monsoon."
seasons = ["monsoon"]
[[piece]]
seasons = ["fall"]
[[piece]]
text = "Kept."
seasons = ["fall", "winter"]
leaves = "baby"
event = "snow"
)",
                                                        "endless.toml");
    // The surviving entries close up: the second odds set is now at index 0, and so is the fourth
    // piece.
    ASSERT_EQ(data.m_odds.size(), 1u);
    EXPECT_FLOAT_EQ(data.m_odds[0].m_stoneChance, 0.1f);
    ASSERT_EQ(data.m_stories.size(), 1u);
    EXPECT_EQ(data.m_stories[0].m_piece.m_story, "Kept.");
    EXPECT_TRUE(data.m_stories[0].m_piece.m_removeFamilyMember);
    EXPECT_EQ(data.m_stories[0].m_piece.m_familyMember, FamilyMember::Baby);
    EXPECT_EQ(data.m_stories[0].m_event, "snow");
    const std::string log(engine::CapturedLog());
    // Reports number entries from 1 within their own kind and begin with the name given to Parse.
    // The last two names are for settings the text leaves out altogether.
    for (const char* what :
         {"odds set 1", "story 1", "story 2", "story 3", "seasons.labels", "texts.end_title"}) {
        EXPECT_NE(log.find(std::string("endless.toml: ") + what), std::string::npos) << what;
    }
}

}  // namespace

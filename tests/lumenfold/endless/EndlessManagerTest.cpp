/*
 * Exercises the manager of an endless run: its calendar, stored record, block odds and family
 * totals. Each test builds a small scene around one manager, whose start-up reads the stored
 * record and adds the player to the family. The tests then change its fields or call its methods
 * and compare fields, labels, preferences and globals. Preferences meant to act as an earlier
 * record must therefore be written before Manager() is called.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/endless/EndlessManager.h"
#include "support/EngineFixture.h"

namespace {

using lf::FamilyMember;
using lf::Season;

class EndlessManagerTest : public testsupport::EngineTest {
protected:
    // A manager as a scene sets it up, woken once its fields are in.
    lf::EndlessManager& Manager() {
        // The scene builder fills this through a reference while LoadSceneNow runs, so it is set
        // by the time the function returns.
        lf::EndlessManager* made = nullptr;
        Rt().RegisterScene("Endless", [&] {
            auto label = [this](const char* name_) {
                return Rt().CreateObject(name_).AddComponent<engine::Text>();
            };
            made = Rt().CreateObject("Endless").AddComponent<lf::EndlessManager>();
            made->m_seasonLabels = {"Spring", "Summer", "Fall", "Winter"};
            made->m_seasonLabel = label("Season");
            made->m_yearLabel = label("Year");
            made->m_highSeasonLabel = label("HighSeason");
            made->m_highYearLabel = label("HighYear");
            // These are the values before the manager wakes. Waking adds the player with a mate's
            // strength, so tests begin with a family of 2 and a strength of 5 + 5 = 10.
            made->m_familySize = 1;
            made->m_strength = 5;
            made->m_mateStrength = 5;
            made->m_babyStrength = 2;
            made->m_hasMate = true;
        });
        Rt().LoadSceneNow(Rt().SceneIndex("Endless"));
        return *made;
    }

    static std::string Text(const engine::Handle<engine::Text>& text_) { return text_->GetText(); }
};

TEST_F(EndlessManagerTest, FirstRunStartsInSpring2000WithThePlayerInTheFamily) {
    // A leftover level number, to show that starting an endless run sets it back to 0.
    lf::Globals::CurrentLevel = 7;
    lf::EndlessManager& m = Manager();
    EXPECT_EQ(lf::Globals::CurrentLevel, 0);
    EXPECT_EQ(m.m_season, Season::Spring);
    EXPECT_EQ(m.Year(), 2000);
    EXPECT_EQ(m.m_familySize, 2);
    EXPECT_EQ(m.m_strength, 10);
    EXPECT_EQ(Text(m.m_seasonLabel), "Spring");
    EXPECT_EQ(Text(m.m_yearLabel), "2000");
    // Nothing was stored: the first season is already the record.
    EXPECT_EQ(Text(m.m_highSeasonLabel), "Spring");
    EXPECT_EQ(Text(m.m_highYearLabel), "2000");
    // The record is stored at start-up, without waiting for a season to be completed.
    EXPECT_EQ(lf::PrefManager::GetInt("year"), 2000);
    EXPECT_EQ(lf::PrefManager::GetInt("season"), 0);
    EXPECT_EQ(lf::Globals::CurrentScore, 2000);
    EXPECT_EQ(m.m_score, 2000);
}

// Against a record of Fall 2003, season by season: the record moves only past it.
TEST_F(EndlessManagerTest, RecordKeepsTheFurthestSeasonAndYear) {
    lf::PrefManager::SetInt("year", 2003);
    lf::PrefManager::SetInt("season", static_cast<int>(Season::Fall));
    lf::EndlessManager& m = Manager();
    EXPECT_EQ(Text(m.m_highSeasonLabel), "Fall");
    EXPECT_EQ(Text(m.m_highYearLabel), "2003");
    struct Step {
        const char* m_season;
        int m_year;
        // The stored pair is the record, not the current season; seasons are numbered from 0 for
        // Spring to 3 for Winter.
        int m_storedYear;
        int m_storedSeason;
    };
    // From Spring 2000: Summer 2000 ... Spring 2004.
    const Step steps[] = {
        {"Summer", 2000, 2003, 2}, {"Fall", 2000, 2003, 2},   {"Winter", 2000, 2003, 2},
        {"Spring", 2001, 2003, 2}, {"Summer", 2001, 2003, 2}, {"Fall", 2001, 2003, 2},
        {"Winter", 2001, 2003, 2}, {"Spring", 2002, 2003, 2}, {"Summer", 2002, 2003, 2},
        {"Fall", 2002, 2003, 2},   {"Winter", 2002, 2003, 2}, {"Spring", 2003, 2003, 2},
        {"Summer", 2003, 2003, 2}, {"Fall", 2003, 2003, 2},   {"Winter", 2003, 2003, 3},
        {"Spring", 2004, 2004, 0}, {"Summer", 2004, 2004, 1},
    };
    // The 14th advance reaches Fall 2003 and only equals the record. The 15th, Winter 2003, raises
    // the stored season to 3. In Spring 2004 the stored season drops back to 0 as the year rises,
    // so the year has to be compared before the season.
    for (const Step& s : steps) {
        m.AdvanceSeason();
        SCOPED_TRACE(std::string(s.m_season) + " " + std::to_string(s.m_year));
        EXPECT_EQ(Text(m.m_seasonLabel), s.m_season);
        EXPECT_EQ(m.Year(), s.m_year);
        EXPECT_EQ(Text(m.m_yearLabel), std::to_string(s.m_year));
        EXPECT_EQ(lf::PrefManager::GetInt("year"), s.m_storedYear);
        EXPECT_EQ(lf::PrefManager::GetInt("season"), s.m_storedSeason);
        // The score follows the current run's year, even while the stored record is further ahead.
        EXPECT_EQ(lf::Globals::CurrentScore, s.m_year);
        EXPECT_EQ(m.m_score, s.m_year);
    }
    EXPECT_EQ(Text(m.m_highSeasonLabel), "Summer");
    EXPECT_EQ(Text(m.m_highYearLabel), "2004");
}

// A draw exactly on a boundary goes to the earlier kind.
TEST_F(EndlessManagerTest, BlockKindFollowsTheOddsWithInclusiveBoundaries) {
    lf::EndlessManager& m = Manager();
    m.m_seasonOdds = {{0.2f, 0.1f, 0.3f, 0.1f}};
    // BlockFor works from the odds that NewOdds has taken up, so changing the list has no effect
    // until this call.
    m.NewOdds();
    // The four odds total 0.7, so draws of 0.75 and 1.0 lie past them all and give 0, the snow
    // code. A draw of 0.2 equals the stone odds and still gives stone, code 3.
    const std::pair<float, int> cases[] = {
        {0.0f, 3}, {0.2f, 3}, {0.25f, 2}, {0.55f, 1}, {0.65f, 4}, {0.75f, 0}, {1.0f, 0},
    };
    for (const auto& [v, code] : cases) {
        EXPECT_EQ(m.BlockFor(v), code) << v;
    }
    // All snow odds: only a draw of 0 finds a (zero-wide) stone row.
    m.m_seasonOdds = {{}};
    m.NewOdds();
    EXPECT_EQ(m.BlockFor(0.5f), 0);
    EXPECT_EQ(m.BlockFor(1.0f), 0);
}

TEST_F(EndlessManagerTest, OddsSetsAreUsedInTurnOnePerBoard) {
    lf::EndlessManager& m = Manager();
    m.m_seasonOdds = {{0.1f, 0, 0, 0}, {0.2f, 0, 0, 0}, {0.3f, 0, 0, 0}};
    // Three sets and five boards: the fourth board wraps round to the first set.
    for (float expected : {0.1f, 0.2f, 0.3f, 0.1f, 0.2f}) {
        m.NewOdds();
        EXPECT_FLOAT_EQ(m.m_stone, expected);
    }
    // A scene index past the sets starts them over rather than reading beyond them.
    m.m_seasonIndex = 7;
    m.NewOdds();
    EXPECT_FLOAT_EQ(m.m_stone, 0.1f);
    m.m_seasonOdds.clear();
    m.NewOdds();  // none: the odds stay as they were
    EXPECT_FLOAT_EQ(m.m_stone, 0.1f);
}

TEST_F(EndlessManagerTest, FamilyMembersJoinAndLeaveExactlyInReverse) {
    lf::EndlessManager& m = Manager();
    struct Case {
        FamilyMember m_kind;
        int m_strength;  // added by one of this kind
        int m_children;
    };
    // For the baby, size goes 2, 3, 2 and strength 10, 12, 10. Every kind is removed before the
    // next is added, so each case starts from the same totals.
    for (const Case c : {Case{FamilyMember::Baby, 2, 1}, Case{FamilyMember::Mate, 5, 0},
                         Case{FamilyMember::Player, 5, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.m_kind));
        const int size = m.m_familySize;
        const int strength = m.m_strength;
        m.AddFamilyMember(c.m_kind);
        EXPECT_EQ(m.m_familySize, size + 1);
        EXPECT_EQ(m.m_strength, strength + c.m_strength);
        EXPECT_EQ(m.m_children, c.m_children);
        if (c.m_kind == FamilyMember::Mate) {
            EXPECT_TRUE(m.m_hasMate);
        }
        m.RemoveFamilyMember(c.m_kind);
        EXPECT_EQ(m.m_familySize, size);
        EXPECT_EQ(m.m_strength, strength);
        EXPECT_EQ(m.m_children, 0);
    }
    // This is a flag and not a count: the family began with a mate and gained another, yet
    // removing one clears it.
    EXPECT_FALSE(m.m_hasMate);  // the mate removed last
}

TEST_F(EndlessManagerTest, DamagedStoredSeasonShowsNoLabel) {
    // A year far beyond 2000 keeps the new run from replacing the record, so the bad season number
    // is still there when the labels are filled. It has no entry among the four labels, and the
    // year is shown regardless.
    lf::PrefManager::SetInt("year", 2100);
    lf::PrefManager::SetInt("season", 9);
    lf::EndlessManager& m = Manager();
    EXPECT_EQ(Text(m.m_highSeasonLabel), "");
    EXPECT_EQ(Text(m.m_highYearLabel), "2100");
}

}  // namespace

/*
 * Pins the names and values of the save file, so that a store written earlier still reads back.
 * One table joins each key as it stands on disk to the call that reads it and the call that writes
 * it. The first test opens a copy of a stored journey and compares raw values, readers and the
 * menu's lists with the table. The second runs the writers and looks at the raw keys. Renaming a
 * key in the game breaks both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/config/Progress.h"
#include "support/MenuFixture.h"

namespace {

using lf::Progress;

// A store the game wrote after a journey: the name Nuka, levels 1 and 2 won with three stars,
// articles 1 and 2 found in play and 3 bought in the shop, the aim guide turned off, an
// endless run begun and the initials ABC entered for a score.
const std::string kJourney = std::string(LUMENFOLD_SOURCE_DIR) + "/tests/data/saves/journey.sqlite";

// One row of the table. Numbers are held as decimal text in m_value so that one comparison serves
// both kinds, and m_text picks the raw getter in Stored.
struct Saved {
    const char* m_key;  // as on disk
    std::string m_value;
    std::function<std::string()> m_read;
    std::function<void()> m_write;
    bool m_text = false;
};

// Yes-or-no readings pass through here too: true converts to 1 and prints as "1", the way the
// store holds it.
std::string Num(int value_) {
    return std::to_string(value_);
}

const std::vector<Saved>& Journey() {
    // The lambdas run when called, not when the table is built, so they act on whichever store is
    // open then. Some rows share a writer, as the year and season are set together by one call.
    // LF_AimGuideOff holds the opposite of what its reader asks, hence the negation. The first
    // initial has no number in its key, while index 2 is LF_Initial2.
    static const std::vector<Saved> rows = {
        {"LF_level1", "1", [] { return Num(Progress::LevelUnlocked(1)); },
         [] { Progress::UnlockLevel(1); }},
        {"LF_level3", "1", [] { return Num(Progress::LevelUnlocked(3)); },
         [] { Progress::UnlockLevel(3); }},
        {"LF_won2", "1", [] { return Num(Progress::LevelWon(2)); },
         [] { Progress::MarkLevelWon(2); }},
        {"LF_stars1", "3", [] { return Num(Progress::StarsOf(1)); },
         [] { Progress::SetStars(1, 3); }},
        {"LF_bestlaunches2", "3", [] { return Num(Progress::BestLaunchesOf(2)); },
         [] { Progress::SetBestLaunches(2, 3); }},
        {"LF_Money", "10", [] { return Num(Progress::Coins()); }, [] { Progress::SetCoins(10); }},
        {"LF_science2", "1", [] { return Num(Progress::ArticleFound(2)); },
         [] { Progress::MarkArticleFound(2); }},
        {"LF_HowToPlay4", "1", [] { return Num(Progress::PageSeen(4)); },
         [] { Progress::MarkPageSeen(4); }},
        {"LF_HowToPlaysUnlocked", "1", [] { return Num(Progress::StartingPages()); },
         [] { Progress::SetStartingPages(1); }},
        {"LF_FirstTime", "1", [] { return Num(Progress::Welcomed()); },
         [] { Progress::MarkWelcomed(); }},
        {"LF_year", "2000", [] { return Num(Progress::EndlessYear()); },
         [] { Progress::SetEndlessRecord(2000, 0); }},
        {"LF_season", "0", [] { return Num(Progress::EndlessSeason()); },
         [] { Progress::SetEndlessRecord(2000, 0); }},
        {"LF_CaribouName", "Nuka", [] { return Progress::CaribouName(); },
         [] { Progress::SetCaribouName("Nuka"); }, true},
        {"LF_NameAsked", "1", [] { return Num(Progress::NameAsked()); },
         [] { Progress::MarkNameAsked(); }},
        {"LF_HighScore9", "2000", [] { return Num(Progress::Score(9)); },
         [] { Progress::SetScore(9, "ABC", 2000); }},
        {"LF_HighScoreName9", "ABC", [] { return Progress::ScoreName(9); },
         [] { Progress::SetScore(9, "ABC", 2000); }, true},
        {"LF_AimGuideOff", "1", [] { return Num(!lf::PlayOptions::AimGuideShown()); },
         [] { lf::PlayOptions::SetAimGuideShown(false); }},
        {"LF_LaunchHintSeen", "1", [] { return Num(lf::PlayOptions::LaunchHintDone()); },
         [] { lf::PlayOptions::SetLaunchHintDone(); }},
        {"LF_Initial", "A", [] { return Progress::Initial(0); },
         [] { Progress::SetInitial(0, "A"); }, true},
        {"LF_Initial2", "C", [] { return Progress::Initial(2); },
         [] { Progress::SetInitial(2, "C"); }, true},
    };
    return rows;
}

std::string Stored(const Saved& row_) {
    // The default of -1 keeps a missing number apart from a stored zero: LF_season expects "0",
    // and without the key this gives "-1".
    return row_.m_text ? engine::PlayerPrefs::GetString(row_.m_key)
                       : Num(engine::PlayerPrefs::GetInt(row_.m_key, -1));
}

class SaveFileTest : public testsupport::MenuTest {
protected:
    // Swaps the fixture's store for a copy of the journey, so that what the menu writes later
    // never reaches the file in the source tree. Call it before LoadMenu, which would otherwise
    // start from the fixture's own store.
    void OpenJourney() {
        engine::PlayerPrefs::Close();
        const std::string copy = TempPath() + "/journey.sqlite";
        std::filesystem::copy_file(kJourney, copy);
        ASSERT_TRUE(engine::PlayerPrefs::Open(copy));
    }
};

TEST_F(SaveFileTest, AStoredJourneyReadsBackAsItWasPlayed) {
    OpenJourney();
    // The prefix the game's menu selects; the menu itself writes its starting pages on load,
    // so the store is read as it was left first.
    lf::Globals::CurrentGame = "LF_";
    for (const Saved& row : Journey()) {
        SCOPED_TRACE(row.m_key);
        // The raw value is compared before the reader's, so a failure tells a wrong file from a
        // wrong reader.
        EXPECT_EQ(Stored(row), row.m_value) << "the stored file holds this key";
        EXPECT_EQ(row.m_read(), row.m_value);
    }
    EXPECT_FALSE(Progress::LevelUnlocked(4));
    EXPECT_FALSE(Progress::ArticleFound(4));
    // The journey has an endless year and season, but those do not count as the unlock, which has
    // a key of its own.
    EXPECT_FALSE(Progress::EndlessUnlocked());
    EXPECT_TRUE(Progress::HasScores());
    EXPECT_TRUE(Progress::HasInitials());

    // The chapter list shows the same journey: two chapters won, the third open, the fourth
    // locked; the science list opens the three articles the player has.
    LoadMenu();
    Press("MainPanel", "Play");
    struct Chapter {
        int m_chapter;
        bool m_open, m_won, m_article;
    };
    for (const Chapter& s : {Chapter{1, true, true, true}, Chapter{2, true, true, true},
                             Chapter{3, true, false, true}, Chapter{4, false, false, false}}) {
        SCOPED_TRACE(s.m_chapter);
        const std::string name = "Level" + std::to_string(s.m_chapter);
        EXPECT_EQ(ButtonOf("Content", name).IsInteractable(), s.m_open);
        EXPECT_EQ(Shown(name, "Won"), s.m_won);
        // Mode switches the same rows from chapters to articles. The second press switches back,
        // so the next chapter is again checked in chapter mode.
        Press("LevelSelect", "Mode");
        EXPECT_EQ(ButtonOf("Content", name).IsInteractable(), s.m_article);
        Press("LevelSelect", "Mode");
    }
}

TEST_F(SaveFileTest, TheGameWritesEveryKeyAsTheStoredFileSpellsIt) {
    LoadMenu();
    for (const Saved& row : Journey()) {
        SCOPED_TRACE(row.m_key);
        // Loading the menu already writes some of these keys, the starting pages among them.
        // Deleting first makes sure the value read back came from this row's writer.
        engine::PlayerPrefs::DeleteKey(row.m_key);
        row.m_write();
        EXPECT_EQ(Stored(row), row.m_value);
    }
    // Has no row in the table, since the journey never unlocked endless play, so its key is
    // checked by itself.
    Progress::UnlockEndless();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_endless"), 1);
}

}  // namespace

/*
 * Exercises the score table from the preference store to the drawn text: seeding, reading back,
 * inserting, colouring, splitting and closing, then the parsing of a server's list and the look of
 * the two tabs. A saved table or initials must be written before LoadManager, because the manager
 * picks them up as it loads. A new score travels through Globals::CurrentScore, OpenName and a
 * submit, which leaves its row in m_yourIndex for ShowHighScores to colour. The local and world
 * lists are kept apart but are drawn into the same text columns, so the checks read both the lists
 * and the texts. The last test builds the whole scores scene and checks which panel it opens on.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/scores/HighScoreButton.h"
#include "scenes/ScoresScene.h"
#include "support/ScoresFixture.h"

namespace {

using lf::Globals;
using lf::HighScoreManager;
using lf::PrefManager;

class HighScoreManagerTest : public testsupport::ScoresTest {
protected:
    // Reads the scores back through PrefManager, not from the manager's list, so a comparison
    // shows what was really saved.
    static std::vector<int> StoredScores() {
        std::vector<int> out;
        for (int r = 0; r < Globals::ScoreCount; ++r) {
            out.push_back(PrefManager::GetInt("HighScore" + std::to_string(r)));
        }
        return out;
    }
    // Expected text of the rank column, both ends included: 1 to 3 gives "1.", "2." and "3.", each
    // followed by a line feed. When to_ is below from_ the result is empty, which the empty server
    // list relies on with 1 to 0.
    static std::string Ranks(int from_, int to_) {
        std::string out;
        for (int i = from_; i <= to_; ++i) {
            out += std::to_string(i) + ".\n";
        }
        return out;
    }
};

TEST_F(HighScoreManagerTest, AFreshStoreGetsTheStartingTableBestFirst) {
    HighScoreManager& m = LoadManager();
    ASSERT_EQ(m.m_localScores.size(), 10u);
    // The starting list may hold more than ten rows; only its first ten are compared with the
    // store.
    ASSERT_GE(m.m_startingScores.size(), 10u);
    for (int r = 0; r < 10; ++r) {
        const lf::HighScoreData& start = m.m_startingScores[static_cast<size_t>(r)];
        EXPECT_EQ(PrefManager::GetString("HighScoreName" + std::to_string(r)), start.m_name);
        // Read past PrefManager on purpose: the raw key carries the game's prefix, so "HighScore0"
        // is stored as "LF_HighScore0".
        EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_HighScore" + std::to_string(r)), start.m_score);
        if (r > 0) {
            EXPECT_LE(start.m_score, m.m_startingScores[static_cast<size_t>(r - 1)].m_score);
        }
    }
    EXPECT_EQ(m.LowestScore(), m.m_startingScores[9].m_score);
    EXPECT_FALSE(m.IsOpen());
    EXPECT_EQ(TextOf(m.m_scoreNumber), Ranks(1, 10));
}

TEST_F(HighScoreManagerTest, AStoredTableIsReadBackNotReplaced) {
    // The prefix is set before the writes, so the rows land under the keys that LoadManager will
    // read.
    Globals::CurrentGame = "LF_";
    for (int r = 0; r < 10; ++r) {
        PrefManager::SetString("HighScoreName" + std::to_string(r), "R" + std::to_string(r));
        // Scores run from 100 down to 91, far below the starting table, so row 3 can only hold 97
        // if the stored rows were used.
        PrefManager::SetInt("HighScore" + std::to_string(r), 100 - r);
    }
    HighScoreManager& m = LoadManager();
    EXPECT_EQ(m.m_localScores[3].m_name, "R3");
    EXPECT_EQ(m.m_localScores[3].m_score, 97);
    EXPECT_EQ(TextOf(m.m_localName), "R0\nR1\nR2\nR3\nR4\nR5\nR6\nR7\nR8\nR9\n");
}

TEST_F(HighScoreManagerTest, SubmittingInsertsAtItsRankTiesAbove) {
    struct Case {
        int m_score;
        int m_index;  // -1: not inserted
    };
    // The starting table is 2012, 2010, 2009, 2008, 2006, 2005, 2004, 2002, 2001, 2000.
    const Case cases[] = {{2009, 2}, {2013, 0}, {2000, 9}, {1999, -1}, {2007, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_score);
        // The fixture is rebuilt for each case, since a score inserted by the case before would
        // shift the ranks expected here. The manager reference is taken anew afterwards for the
        // same reason.
        TearDown();
        SetUp();
        HighScoreManager& m = LoadManager();
        // A copy, because submitting changes m_localScores in place.
        const std::vector<lf::HighScoreData> before = m.m_localScores;
        const std::vector<int> storedBefore = StoredScores();
        Globals::CurrentScore = c.m_score;
        m.OpenName();
        m.SubmitScore();
        EXPECT_EQ(m.m_yourIndex, c.m_index);
        // No initials were stored, so the entry submits under the default letters.
        EXPECT_EQ(m.Name(), "AAA");
        ASSERT_EQ(m.m_localScores.size(), 10u);
        if (c.m_index < 0) {
            // A score that misses the table must leave the saved rows untouched as well.
            EXPECT_EQ(StoredScores(), storedBefore);
        } else {
            const auto at = static_cast<size_t>(c.m_index);
            EXPECT_EQ(m.m_localScores[at].m_name, "AAA");
            EXPECT_EQ(m.m_localScores[at].m_score, c.m_score);
            // The older entry of an equal score now sits below, the tenth dropped out.
            if (at + 1 < 10) {
                // For 2007 at index 4, the 2006 that stood there is now at index 5. The last index
                // has no row below it to check.
                EXPECT_EQ(m.m_localScores[at + 1].m_score, before[at].m_score);
            }
            // An insertion above the last row pushes the old ninth score, 2001, into tenth place
            // and drops 2000. At index 9 the new score is itself the last row.
            EXPECT_EQ(m.m_localScores[9].m_score, c.m_index == 9 ? c.m_score : before[8].m_score);
            EXPECT_EQ(PrefManager::GetString("HighScoreName" + std::to_string(c.m_index)), "AAA");
        }
        // The table opens on the local list, its tab not pressable.
        EXPECT_TRUE(m.IsOpen());
        EXPECT_TRUE(m.m_highScoreTable->ActiveSelf());
        EXPECT_FALSE(m.m_nameEntry->ActiveSelf());
        EXPECT_FALSE(m.m_localButton->m_interactable);
        EXPECT_TRUE(m.m_globalButton->m_interactable);
    }
}

TEST_F(HighScoreManagerTest, TheNewRowIsColouredInEveryColumn) {
    HighScoreManager& m = LoadManager();
    m.m_yourColor = {1.0f, 0.0f, 0.0f, 0.3f};  // alpha is not written
    // The index counts from zero, so 1 colours the row ranked 2.
    m.m_yourIndex = 1;
    m.ShowHighScores(true);
    // The line feed sits inside the colour tag, so the closing tag comes at the start of the next
    // line. The expected text has to follow that order exactly.
    EXPECT_EQ(TextOf(m.m_scoreNumber), "1.\n<color=#FF0000>2.\n</color>" + Ranks(3, 10));
    const std::string name = m.m_localScores[1].m_name;
    EXPECT_NE(TextOf(m.m_localName).find("<color=#FF0000>" + name + "\n</color>"),
              std::string::npos);
    // Components round to the nearest byte and stay within 0..255.
    m.m_yourColor = {0.5f, 1.4f, -0.2f, 1.0f};
    m.ShowHighScores(true);
    // 0.5 is 127.5 of 255 and rounds to 128, hex 80; 1.4 is held at FF and -0.2 at 00. The
    // substring skips the three characters of the first row, "1." and its line feed.
    EXPECT_EQ(TextOf(m.m_scoreNumber).substr(3, 16), "<color=#80FF00>2");
}

TEST_F(HighScoreManagerTest, TwoColumnsPutRankEightThirdOnTheRight) {
    HighScoreManager& m = LoadManager();
    engine::GameObject& extra = Rt().CreateObject("SecondColumn");
    // The right-hand column needs its own rank, name and score texts, all assigned before
    // m_twoColumns is turned on and the table drawn.
    m.m_scoreNumber2 = extra.AddComponent<engine::Text>();
    engine::GameObject& extraName = Rt().CreateObject("SecondNames");
    m.m_localName2 = extraName.AddComponent<engine::Text>();
    engine::GameObject& extraScore = Rt().CreateObject("SecondScores");
    m.m_localScore2 = extraScore.AddComponent<engine::Text>();
    m.m_twoColumns = true;
    m.m_yourColor = {0.0f, 0.0f, 1.0f, 1.0f};
    // Index 7 is rank 8. The left column takes indices 0 to 4, so this row lands at 7 - 5 = 2 on
    // the right, the third line there.
    m.m_yourIndex = 7;
    m.ShowHighScores(true);
    EXPECT_EQ(TextOf(m.m_scoreNumber), Ranks(1, 5));
    EXPECT_EQ(TextOf(m.m_scoreNumber2), "6.\n7.\n<color=#0000FF>8.\n</color>9.\n10.\n");
    m.Close();
    // Closing has to empty the right-hand texts too, or old rows would remain in them.
    EXPECT_EQ(TextOf(m.m_scoreNumber2), "");
    EXPECT_EQ(TextOf(m.m_localName2), "");
}

TEST_F(HighScoreManagerTest, SplitScoresShowBothParts) {
    HighScoreManager& m = LoadManager();
    m.m_splitScore = true;
    m.m_score1Label = " y";
    m.m_betweenSpace = " / ";
    m.m_score2Label = " d";
    // The parts are the thousands and the remainder: 12045 gives 12 and 45, 7000 gives 7 and 0.
    // The remainder is written without leading zeros.
    m.m_localScores[0].m_score = 12045;
    m.m_localScores[1].m_score = 7000;
    m.ShowHighScores(true);
    // Twenty characters cover the first row and the second up to the space before its last label.
    EXPECT_EQ(TextOf(m.m_localScore).substr(0, 20), "12 y / 45 d\n7 y / 0 ");
    EXPECT_EQ(m.m_combined, 2000);  // the last row drawn: 2000 is 2 and 0
    EXPECT_EQ(m.m_score, 2);
    EXPECT_EQ(m.m_score2, 0);
}

TEST_F(HighScoreManagerTest, InitialsComeBackFromTheStoreAndSubmitAsTheName) {
    Globals::CurrentGame = "LF_";
    // The first letter's key has no number; the second and third end in 1 and 2.
    PrefManager::SetString("Initial", "A");
    PrefManager::SetString("Initial1", "B");
    PrefManager::SetString("Initial2", "C");
    HighScoreManager& m = LoadManager();
    m.OpenName();
    EXPECT_TRUE(m.m_nameEntry->ActiveSelf());
    EXPECT_FALSE(m.m_highScoreTable->ActiveSelf());
    EXPECT_EQ(TextOf(m.m_nameText) + TextOf(m.m_nameText1) + TextOf(m.m_nameText2), "ABC");
    // 2011 fits between 2012 and 2010, hence index 1 below.
    Globals::CurrentScore = 2011;
    Press("Submit");
    EXPECT_EQ(m.Name(), "ABC");
    EXPECT_EQ(m.m_localScores[1].m_name, "ABC");
    EXPECT_EQ(m.m_yourIndex, 1);
}

TEST_F(HighScoreManagerTest, LetterButtonsCycleThroughSpaceAndTheAlphabet) {
    HighScoreManager& m = LoadManager();
    m.OpenName();
    engine::GameObject& letter0 = *FindUnder(m.GetGameObject(), "Letter0");
    // Up and Down are searched for under the parent of Letter0, so the buttons found are the ones
    // beside that letter.
    engine::GameObject& up = *FindUnder(letter0.GetTransform().Parent()->GetGameObject(), "Up");
    engine::GameObject& down = *FindUnder(letter0.GetTransform().Parent()->GetGameObject(), "Down");
    struct Case {
        const char* m_start;
        bool m_down;
        const char* m_after[2];
    };
    // The ring has 27 places, a space and then A to Z, and wraps both ways: up from Z gives the
    // space and then A, down from A gives the space and then Z. A lower-case m steps as if it were
    // M.
    const Case cases[] = {
        {"Z", false, {" ", "A"}},
        {"A", true, {" ", "Z"}},
        {"m", false, {"N", "O"}},
        {"B", true, {"A", " "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_start);
        // The start is written straight into the text, so the buttons must step from the letter on
        // display and not from a position remembered elsewhere.
        m.m_nameText->SetText(c.m_start);
        for (const char* expected : c.m_after) {
            (c.m_down ? down : up).GetComponent<engine::Button>()->Click();
            EXPECT_EQ(TextOf(m.m_nameText), expected);
        }
    }
}

TEST_F(HighScoreManagerTest, ServerTextIsReadAsFarAsItMakesSense) {
    struct Case {
        const char* m_what;
        std::string m_text;
        std::vector<std::pair<std::string, int>> m_entries;
    };
    // A row is a name, a tab, a score and a line feed. A score that is not wholly a number, or
    // does not fit an int, loses only its own row, while an empty name ends the reading. Broken
    // UTF-8 becomes U+FFFD, and the 26-letter name keeps 11 letters plus an ellipsis, 12
    // characters in all. The control-byte text is split in two literals because a B straight after
    // \x01 would be read as another hex digit.
    const Case cases[] = {
        {"two lines", "AAA\t30\nBBB\t20\n", {{"AAA", 30}, {"BBB", 20}}},
        {"no final line feed", "AAA\t30\nBBB\t20", {{"AAA", 30}, {"BBB", 20}}},
        {"a lone name at the end", "AAA\t30\nBBB", {{"AAA", 30}}},
        {"empty", "", {}},
        {"stops at an empty name", "AAA\t30\n\t5\nCCC\t1\n", {{"AAA", 30}}},
        {"score not a number", "AAA\tlots\nBBB\t20\nCCC\t2x\n", {{"BBB", 20}}},
        {"score too big", "AAA\t99999999999\nBBB\t-4\n", {{"BBB", -4}}},
        {"carriage returns", "AAA\t30\r\nBBB\t20\r\n", {{"AAA", 30}, {"BBB", 20}}},
        {"markup stays text", "<size=9>Big\t9\n", {{"<size=9>Big", 9}}},
        {"control bytes dropped",
         std::string("A\x01"
                     "B\x7f\t3\n"),
         {{"AB", 3}}},
        {"hidden characters dropped", "\xE2\x80\xAEnaA\xE2\x80\x8B\xEF\xBB\xBF\t3\n", {{"naA", 3}}},
        {"broken UTF-8", std::string("Zo\xC3\t3\n"), {{"Zo\xEF\xBF\xBD", 3}}},
        {"long names cut", "ABCDEFGHIJKLMNOPQRSTUVWXYZ\t1\n", {{"ABCDEFGHIJK\xE2\x80\xA6", 1}}},
    };
    HighScoreManager& m = LoadManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        // Set to a real row first, so that the reset to -1 is seen to happen: the player's local
        // row means nothing in the world list.
        m.m_yourIndex = 3;
        m.ShowGlobalHighScores(c.m_text);
        EXPECT_EQ(m.m_yourIndex, -1);
        // Stops the test on a size mismatch, since the loop below indexes both lists.
        ASSERT_EQ(m.m_globalScores.size(), c.m_entries.size());
        for (size_t i = 0; i < c.m_entries.size(); ++i) {
            EXPECT_EQ(m.m_globalScores[i].m_name, c.m_entries[i].first);
            EXPECT_EQ(m.m_globalScores[i].m_score, c.m_entries[i].second);
        }
        // A short list draws only its own rows, and nothing is highlighted.
        EXPECT_EQ(TextOf(m.m_scoreNumber), Ranks(1, static_cast<int>(c.m_entries.size())));
        EXPECT_EQ(TextOf(m.m_localName).find("<color=#"), std::string::npos);
    }
}

TEST_F(HighScoreManagerTest, ALongServerListShowsItsFirstTenAndBinaryNeverBreaksIt) {
    HighScoreManager& m = LoadManager();
    std::string text;
    for (int i = 0; i < 500; ++i) {
        text += "P" + std::to_string(i) + "\t" + std::to_string(1000 - i) + "\n";
    }
    m.ShowGlobalHighScores(text);
    // Every parsed row is kept; the limit of ten applies only to drawing.
    EXPECT_EQ(m.m_globalScores.size(), 500u);
    EXPECT_EQ(TextOf(m.m_scoreNumber), Ranks(1, 10));
    EXPECT_EQ(TextOf(m.m_localScore).substr(0, 9), "1000\n999\n");

    std::string binary;
    uint32_t x = 12345;
    for (int i = 0; i < 64 * 1024; ++i) {
        // A linear congruential generator, wrapping at 32 bits by unsigned arithmetic. The fixed
        // seed gives the same bytes on each run, and the top byte is taken because the low bits of
        // such a generator repeat quickly.
        x = x * 1664525u + 1013904223u;
        binary.push_back(static_cast<char>(x >> 24));
    }
    m.ShowGlobalHighScores(binary);
    // Each score uses up two fields of m_entries, a name and a number, so there can be at most
    // half as many scores as fields.
    EXPECT_LE(m.m_globalScores.size(), m.m_entries.size() / 2);
}

// How a tab reads to the eye: the brightness of the face at its centre (the topmost image
// there) and of its label, with the tints the button gives them.
struct TabSight {
    float m_face = 0.0f;
    float m_label = 0.0f;
};

// Relative luminance with the Rec. 709 weights, after multiplying colour by tint per channel. The
// weights add up to 1, so untinted white gives 1 and black gives 0.
float Brightness(engine::Color c_, engine::Color tint_) {
    return 0.2126f * c_.r * tint_.r + 0.7152f * c_.g * tint_.g + 0.0722f * c_.b * tint_.b;
}

// Walks the tree parent first, children in order, and lets each hit overwrite the one before. The
// image left in sight_ is therefore the last one visited over the centre. Returning at an inactive
// object skips everything beneath it too.
void Look(engine::GameObject& o_, engine::Vec2 centre_, TabSight& sight_) {
    if (!o_.ActiveSelf()) {
        return;
    }
    if (const auto* image = o_.GetComponent<engine::Image>()) {
        if (o_.GetComponent<engine::RectTransform>()->WindowRect().Contains(centre_)) {
            sight_.m_face = Brightness(image->m_color, image->m_tint);
        }
    }
    if (const auto* text = o_.GetComponent<engine::Text>()) {
        sight_.m_label = Brightness(text->m_color, text->m_tint);
    }
    for (engine::Transform* child : o_.GetTransform().Children()) {
        Look(child->GetGameObject(), centre_, sight_);
    }
}

TEST_F(HighScoreManagerTest, TheTabShownIsFilledAndTheOtherOutlinedAfterEachTap) {
    HighScoreManager& m = LoadManager();
    m.OpenTable();
    const auto sight = [this](const std::string& name_) {
        engine::GameObject& tab = *FindUnder(HighScoreManager::Instance->GetGameObject(), name_);
        const engine::Rect r = tab.GetComponent<engine::RectTransform>()->WindowRect();
        TabSight out;
        Look(tab, {r.x + r.width * 0.5f, r.y + r.height * 0.5f}, out);
        return out;
    };
    // Opening shows the player's own table; then each tap switches.
    for (const char* tap : {"", "GlobalButton", "LocalButton", "GlobalButton"}) {
        SCOPED_TRACE(tap);
        if (*tap != '\0') {
            Press(tap);
        }
        // The tabs are looked at after thirty frames, not straight after the tap, so a tint that
        // changes gradually has time to settle.
        for (int i = 0; i < 30; ++i) {
            Tick();
        }
        // The tab on show is the one that cannot be pressed; the check against tap below confirms
        // that this matches the last press.
        const bool global = m.m_globalButton->m_interactable == false;
        const TabSight shown = sight(global ? "GlobalButton" : "LocalButton");
        const TabSight other = sight(global ? "LocalButton" : "GlobalButton");
        EXPECT_EQ(global, std::string(tap) == "GlobalButton");
        // The shown tab is a dark fill, the other a pale one: told apart at a glance.
        EXPECT_GT(other.m_face - shown.m_face, 0.35f);
        // Each label stands out from its own face, so the two labels differ too.
        EXPECT_GT(std::abs(shown.m_label - shown.m_face), 0.35f);
        EXPECT_GT(std::abs(other.m_label - other.m_face), 0.35f);
    }
}

TEST_F(HighScoreManagerTest, CloseHidesAndEmptiesAndTheButtonOpensAgain) {
    HighScoreManager& m = LoadManager();
    m.OpenTable();
    EXPECT_NE(TextOf(m.m_localName), "");
    Press("Close");
    EXPECT_FALSE(m.IsOpen());
    EXPECT_FALSE(m.m_highScoreTable->ActiveSelf());
    EXPECT_FALSE(m.m_nameEntry->ActiveSelf());
    EXPECT_EQ(TextOf(m.m_localName), "");
    EXPECT_EQ(m.m_yourIndex, -1);

    // The button is handed no reference to the manager, so it has to reach the existing one by
    // itself.
    auto& button = *Rt().CreateObject("Open").AddComponent<lf::HighScoreButton>();
    button.OpenTable();
    EXPECT_TRUE(m.IsOpen());
    EXPECT_NE(TextOf(m.m_localName), "");
}

}  // namespace

namespace {

// The stand-in scores screen as the game builds it for --scores and --new-score.
class ScoresSceneTest : public testsupport::EngineTest {};

TEST_F(ScoresSceneTest, OpensOnTheEntryWhenAScoreWaitsElseOnTheTable) {
    Rt().RegisterScene("LF_Scores", [this] { scenes::BuildScoresScene(Rt()); });
    // Zero means no score is waiting. Each round loads the scene again, which is why the manager
    // is fetched from Instance inside the loop.
    for (int score : {0, 2011}) {
        SCOPED_TRACE(score);
        // Set before the load, because the scene chooses its opening panel from it.
        lf::Globals::CurrentScore = score;
        Rt().LoadSceneNow(0);
        Tick();
        HighScoreManager& m = *HighScoreManager::Instance;
        EXPECT_TRUE(m.IsOpen());
        EXPECT_EQ(m.m_nameEntry->ActiveSelf(), score > 0);
        EXPECT_EQ(m.m_highScoreTable->ActiveSelf(), score == 0);
        m.Close();
        Rt().FindByName("HighScores")->GetComponent<engine::Button>()->Click();
        // Reopening by the button leads to the table even in the 2011 round, where the scene
        // itself had opened on the name entry.
        EXPECT_TRUE(m.m_highScoreTable->ActiveSelf());
    }
}

}  // namespace

/*
 * Checks how the selected game decides the prefix of stored preference keys, and what a scene's
 * start does with that selection. The key tests set Globals::CurrentGame by hand and look under
 * the prefix through engine::PlayerPrefs. The scene tests register a scene built by
 * AddSceneBasics, load it, and read the globals, singletons and screen flags it leaves behind.
 * Those outlive a single scene, which is what the reload tests build on.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/links/ExternalLinks.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "lumenfold/session/GameSet.h"
#include "scenes/SceneBasics.h"
#include "support/GameFixture.h"

namespace {

using lf::GameSet;
using lf::Globals;
using lf::PrefManager;
using lf::VaneyGameTitle;

class GameSetTest : public testsupport::EngineTest {};

// Reads the store at its own creation, as the endless manager does.
class EarlyReader : public engine::Component {
public:
    // Static, so the test can read what Awake saw without looking up the component after the load.
    static inline std::string SeenPrefix;
    void Awake() override { SeenPrefix = Globals::CurrentGame; }
};

TEST_F(GameSetTest, FreshInstallReadsZeroAndEmpty) {
    Globals::CurrentGame = "LF_";
    EXPECT_EQ(PrefManager::GetInt("level1"), 0);
    EXPECT_EQ(PrefManager::GetString("HighScoreName0"), "");
    EXPECT_FALSE(PrefManager::HasKey("Money"));
}

TEST_F(GameSetTest, KeysCarryThePrefixOnceSelected) {
    PrefManager::SetInt("Money", 4);  // before any selection: no prefix
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Money"), 4);

    Globals::CurrentGame = "LF_";
    PrefManager::SetInt(std::string("level") + std::to_string(3), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_level3"), 1);
    PrefManager::SetString("Initial", "K");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("LF_Initial"));
    // ClearPref takes the bare key and puts the prefix on itself, as the setters do; passing
    // "LF_Initial" here would miss the stored key.
    PrefManager::ClearPref("Initial");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LF_Initial"));
    // Selecting a game does not move earlier keys: the 4 stays under the bare name.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Money"), 4);
}

TEST_F(GameSetTest, PrefixTable) {
    const std::pair<VaneyGameTitle, const char*> table[] = {
        {VaneyGameTitle::None, ""},        {VaneyGameTitle::Brimwell, ""},
        {VaneyGameTitle::Hollowmark, ""},  {VaneyGameTitle::Dunmoor, "DM_"},
        {VaneyGameTitle::Quorvane, "QV_"}, {VaneyGameTitle::Lumenfold, "LF_"},
        {VaneyGameTitle::Marrowby, "MB_"}, {VaneyGameTitle::Tindlewick, "TW_"},
    };
    for (const auto& [game, prefix] : table) {
        // Compares the characters, not the pointers, and tells a null pointer from "": games
        // without a prefix must return an empty string.
        EXPECT_STREQ(PrefixFor(game), prefix);
    }
}

TEST_F(GameSetTest, SelectsTheAppBeforeTheRestOfTheSceneWakes) {
    Rt().RegisterScene("LF_First", [this] {
        scenes::AddSceneBasics(Rt(), 2, true);
        // The reader joins the scene after the basics, so its Awake sees "LF_" only if the
        // selection was made before it ran.
        Rt().CreateObject("reader").AddComponent<EarlyReader>();
    });
    Rt().LoadSceneNow(0);
    EXPECT_EQ(EarlyReader::SeenPrefix, "LF_");
    EXPECT_EQ(GameSet::Game, VaneyGameTitle::Lumenfold);
    EXPECT_EQ(Rt().FindObjectOfType<lf::ExternalLinks>()->App(), VaneyGameTitle::Lumenfold);
    EXPECT_EQ(Globals::StartingHowToPlays, 2);
    EXPECT_EQ(PrefManager::GetInt("HowToPlaysUnlocked"), 2);
    EXPECT_TRUE(engine::Screen::AutorotateToPortrait);
    EXPECT_TRUE(engine::Screen::AutorotateToPortraitUpsideDown);
    EXPECT_FALSE(engine::Screen::AutorotateToLandscapeLeft);
    EXPECT_FALSE(engine::Screen::AutorotateToLandscapeRight);
}

TEST_F(GameSetTest, LaterScenesKeepTheFirstMenusAndDropTheirOwnAtOnce) {
    // Captured by reference, so the second load builds the scene with the value assigned further
    // down.
    int starting = 3;
    Rt().RegisterScene("LF_A", [&] { scenes::AddSceneBasics(Rt(), starting, true); });
    Rt().LoadSceneNow(0);
    lf::SettingsMenu* firstMenu = lf::SettingsMenu::Instance;
    lf::HighScoreManager* firstScores = lf::HighScoreManager::Instance;
    ASSERT_NE(firstMenu, nullptr);
    ASSERT_NE(firstScores, nullptr);

    starting = 1;  // lower than stored: the stored count only grows
    Rt().LoadScene(0);
    Tick();
    EXPECT_EQ(lf::SettingsMenu::Instance, firstMenu);
    EXPECT_EQ(lf::HighScoreManager::Instance, firstScores);
    EXPECT_EQ(Rt().FindObjectsOfType<lf::SettingsMenu>().size(), 1u);
    EXPECT_EQ(Rt().FindObjectsOfType<lf::HighScoreManager>().size(), 1u);
    // The first load stored 3 and the second offered 1, so 3 remains.
    EXPECT_EQ(PrefManager::GetInt("HowToPlaysUnlocked"), 3);
}

TEST_F(GameSetTest, ChangingGameReplacesTheKeptMenus) {
    VaneyGameTitle game = VaneyGameTitle::Dunmoor;
    bool scores = true;
    Rt().RegisterScene("S", [&] {
        auto& set = scenes::AddSceneBasics(Rt(), 0, scores);
        // The game is set after AddSceneBasics has returned, so the component must read m_game
        // later than its own creation for "DM_" to be selected.
        set.m_game = game;
    });
    Rt().LoadSceneNow(0);
    EXPECT_EQ(Globals::CurrentGame, "DM_");
    lf::SettingsMenu* firstMenu = lf::SettingsMenu::Instance;

    game = VaneyGameTitle::Lumenfold;
    scores = false;
    Rt().LoadScene(0);
    Tick(2);
    EXPECT_EQ(Globals::CurrentGame, "LF_");
    EXPECT_NE(lf::SettingsMenu::Instance, firstMenu);
    EXPECT_EQ(Rt().FindObjectsOfType<lf::SettingsMenu>().size(), 1u);
    // The second scene brings no score manager of its own, so an empty result shows that the kept
    // one was removed and not merely replaced.
    EXPECT_TRUE(Rt().FindObjectsOfType<lf::HighScoreManager>().empty());
}

TEST_F(GameSetTest, BottomEdgeUsesWholePixelDivisionTakenOnce) {
    engine::Screen::SetSize(600, 1001);
    // 125 is the height divided by 8 in whole numbers: 1001 / 8 is 125.125 and the fraction is
    // dropped.
    EXPECT_FLOAT_EQ(Globals::BottomEdge(), 125.0f);
    engine::Screen::SetSize(600, 2000);
    // A fresh division would give 2000 / 8 = 250; 125 shows that the first result is kept.
    EXPECT_FLOAT_EQ(Globals::BottomEdge(), 125.0f);
}

TEST_F(GameSetTest, PreferencesSurviveAReopen) {
    Globals::CurrentGame = "LF_";
    PrefManager::SetInt("level2", 1);
    PrefManager::SetString("HighScoreName0", "Nuka");
    Tick();
    // Closing and reopening the same path makes the checks below read from the file. CurrentGame
    // is a global and keeps its prefix across this.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(PrefsPath());
    EXPECT_EQ(PrefManager::GetInt("level2"), 1);
    EXPECT_EQ(PrefManager::GetString("HighScoreName0"), "Nuka");
}

}  // namespace

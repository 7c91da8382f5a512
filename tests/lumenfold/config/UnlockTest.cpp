/*
 * Covers how things become unlocked and how clearing the data takes that back. The first tests
 * build the check components on bare objects, with the prefix set by hand, and see how a stored 1
 * or its absence changes buttons and objects. The later ones load the menu scene, press its
 * buttons and compare the raw keys and the visible screens before and after a reset. The
 * preference store is the shared state throughout, so keys are prepared before the component or
 * panel that reads them runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/CheckUnlocked.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/session/ClearData.h"
#include "lumenfold/shop/ShopItem.h"
#include "support/GameFixture.h"
#include "support/MenuFixture.h"

namespace {

using lf::PrefManager;

class UnlockTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base SetUp, so that nothing done there to the globals can undo it.
        lf::Globals::CurrentGame = "LF_";
    }
};

TEST_F(UnlockTest, CheckWithAButtonLocksItUntilForced) {
    engine::GameObject& o = Rt().CreateObject("Button");
    auto& button = *o.AddComponent<engine::Button>();
    // Sits on the same object as the button; nothing else in this test ties the two together.
    auto& check = *o.AddComponent<lf::CheckUnlocked>();
    check.SetPref("level4");
    check.Check();
    EXPECT_FALSE(check.IsUnlocked());
    EXPECT_FALSE(button.m_interactable);
    // Undoes the lock in three places at once: the component's own flag, the button, and the
    // stored key, so that a later check finds it unlocked.
    check.ForceUnlock();
    EXPECT_TRUE(check.IsUnlocked());
    EXPECT_TRUE(button.m_interactable);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_level4"), 1);
}

TEST_F(UnlockTest, CheckWithoutAButtonMarksTheKeyForNextTime) {
    auto& check = *Rt().CreateObject("Plain").AddComponent<lf::CheckUnlocked>();
    check.SetPref("seen");
    // The key is unset, so this call reports locked, but it also writes 1. The second call reads
    // that 1 and reports unlocked, which makes the component a first-time marker.
    check.Check();
    EXPECT_FALSE(check.IsUnlocked());
    EXPECT_EQ(PrefManager::GetInt("seen"), 1);
    check.Check();
    EXPECT_TRUE(check.IsUnlocked());
}

TEST_F(UnlockTest, CheckOnStartWritesTheKeyOnlyWhenMarkedUnlocked) {
    for (const bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked);
        // Both rounds use the same key, so the 1 written by one must not reach the other.
        PrefManager::ClearPref("first");
        engine::GameObject& o = Rt().CreateObject("Start");
        // Kept inactive while the fields are filled in, so that the start-up check does not run
        // with an empty key and default flags.
        o.SetActive(false);
        auto& check = *o.AddComponent<lf::CheckUnlocked>();
        check.m_pref = "first";
        check.m_checkOnStart = true;
        check.m_unlocked = unlocked;
        // Activation is what lets the start-up check run; Check is not called by hand here.
        o.SetActive(true);
        EXPECT_EQ(PrefManager::GetInt("first"), unlocked ? 1 : 0);
    }
}

TEST_F(UnlockTest, OnlyOneCountsAsFound) {
    struct Case {
        int m_value;
        bool m_found;
    };
    // The value 2 is there to show that the test is for exactly 1, not for anything above zero.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.m_value);
        PrefManager::SetInt("shop", c.m_value);
        engine::GameObject& on = Rt().CreateObject("OnIfFound");
        engine::GameObject& off = Rt().CreateObject("OffIfFound");
        engine::GameObject& onNot = Rt().CreateObject("OnIfNotFound");
        engine::GameObject& offNot = Rt().CreateObject("OffIfNotFound");
        onNot.SetActive(false);  // both start the other way round
        auto& check = *Rt().CreateObject("Check").AddComponent<lf::DM_CheckUnlocked>();
        check.m_pref = "shop";
        check.m_turnOnIfFound.emplace_back(&on);
        check.m_turnOffIfFound.emplace_back(&off);
        check.m_turnOnIfNotFound.emplace_back(&onNot);
        check.m_turnOffIfNotFound.emplace_back(&offNot);
        check.Check();
        // This object starts active, so false for 0 and 2 means the found sets are switched in
        // both outcomes: turned on when found and off when not. The not-found sets are touched
        // only when the key is not found.
        EXPECT_EQ(on.ActiveSelf(), c.m_found);
        EXPECT_EQ(off.ActiveSelf(), !c.m_found);
        // When found, the not-found sets keep whatever state they had.
        EXPECT_EQ(onNot.ActiveSelf(), !c.m_found);
        EXPECT_EQ(offNot.ActiveSelf(), c.m_found);
    }
}

using ClearDataTest = testsupport::MenuTest;

TEST_F(ClearDataTest, SceneStartGrantsTheStartingPages) {
    // Written under its full name, which works before the menu has selected a prefix.
    engine::PlayerPrefs::SetInt("LF_HowToPlay6", 1);  // earned in play: it stays
    LoadMenu();
    const int starting = lf::Globals::StartingHowToPlays;
    ASSERT_GE(starting, 1);
    // Keeps starting + 1 at 5 or less, so the page that must be absent is never page 6, which was
    // earned above.
    ASSERT_LT(starting, 5);
    const auto page = [](int n_) {
        return engine::PlayerPrefs::GetInt("LF_HowToPlay" + std::to_string(n_));
    };
    EXPECT_EQ(page(1), 1);
    EXPECT_EQ(page(starting), 1);
    EXPECT_EQ(page(starting + 1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_HowToPlaysUnlocked"), starting);
    EXPECT_EQ(page(6), 1);

    // Raised before the reset to show that the pages are granted again from the current global and
    // not from the count stored at scene start.
    lf::Globals::StartingHowToPlays = starting + 1;
    Rt().FindObjectOfType<lf::ClearData>()->ClearAllData();
    EXPECT_EQ(page(starting + 1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_HowToPlaysUnlocked"), starting + 1);
    // An earned page is lost in a reset, and 6 lies beyond the pages granted again, which end at 5
    // at the latest.
    EXPECT_EQ(page(6), 0);
}

// Through the settings panel's own buttons: every key of every app goes, then the defaults.
TEST_F(ClearDataTest, ClearAllDataFromTheSettingsPanelLeavesOnlyTheDefaults) {
    LoadMenu();
    engine::PlayerPrefs::SetInt("LF_Money", 250);
    engine::PlayerPrefs::SetInt("LF_level2", 1);
    engine::PlayerPrefs::SetInt("LF_science3", 1);
    engine::PlayerPrefs::SetInt("LF_FirstTime", 1);
    engine::PlayerPrefs::SetInt("LF_year", 2004);
    engine::PlayerPrefs::SetInt("DM_level7", 1);
    engine::PlayerPrefs::SetString("QV_name", "Ada");
    engine::PlayerPrefs::SetInt("LF_HighScore0", 2042);
    engine::PlayerPrefs::SetString("LF_HighScoreName0", "ZED");
    lf::PlayOptions::SetMotionReduced(true);
    lf::PlayOptions::SetHighContrast(true);
    Press("MainPanel", "Play");
    // The keys were written after the scene had loaded, so an open second chapter shows that the
    // list reads the store when it opens.
    EXPECT_TRUE(ButtonOf("Content", "Level2").IsInteractable());
    Press("LevelSelect", "Back");

    Press("MainPanel", "Settings");
    Press("SettingsMenu", "ClearData");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_Money"), 250)
        << "nothing goes before the confirmation";
    Press("ClearConfirm", "Keep");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_Money"), 250);
    Press("SettingsMenu", "ClearData");
    Press("ClearConfirm", "Clear");

    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_Money"), 0);
    EXPECT_FALSE(lf::PlayOptions::MotionReduced());
    EXPECT_FALSE(lf::PlayOptions::HighContrast());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_year"), lf::Globals::StartYear);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_season"), 0);
    // GetInt gives 0 for a missing key as well, so only HasKey shows that the season was really
    // written back.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("LF_season"));
    // The first chapter is among the defaults; without it a cleared game would have no chapter to
    // start with.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_level1"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_level2"), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LF_science3"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LF_FirstTime"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("DM_level7"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("QV_name"));
    // The starting score table is written again.
    EXPECT_NE(engine::PlayerPrefs::GetString("LF_HighScoreName0"), "ZED");
    EXPECT_NE(engine::PlayerPrefs::GetString("LF_HighScoreName0"), "");
    EXPECT_NE(engine::PlayerPrefs::GetInt("LF_HighScore0"), 2042);
    // Confirming closes the question but leaves the settings panel open beneath it.
    EXPECT_FALSE(Shown("SettingsMenu", "ClearConfirm"));
    EXPECT_TRUE(Shown("SettingsCanvas", "SettingsMenu"));

    // The level list shows the reset the next time it opens.
    Press("SettingsMenu", "Back");
    Press("MainPanel", "Play");
    EXPECT_TRUE(ButtonOf("Content", "Level1").IsInteractable());
    EXPECT_FALSE(ButtonOf("Content", "Level2").IsInteractable());
}

// The title stays in view under the settings panel: its coins and Endless's lock show the reset
// at once, and so does every list the reset finds open.
TEST_F(ClearDataTest, EveryScreenInViewShowsTheClearedStateAtOnce) {
    const auto progress = [] {
        engine::PlayerPrefs::SetInt("LF_Money", 250);
        // Chapters 2 to 16 are opened and, through n - 1, articles 1 to 15 are found. Chapter 1 is
        // not written here.
        for (int n = 2; n <= 16; ++n) {
            engine::PlayerPrefs::SetInt("LF_level" + std::to_string(n), 1);
            engine::PlayerPrefs::SetInt("LF_science" + std::to_string(n - 1), 1);
        }
        engine::PlayerPrefs::SetInt("LF_won1", 1);
        engine::PlayerPrefs::SetInt("LF_endless", 1);
    };
    // Reads the label on screen and not the stored number, so a panel that fails to refresh is
    // caught even when the store is right.
    const auto balance = [this](const std::string& panel_) {
        return Find(panel_, "Count")->GetComponentInChildren<engine::Text>(true)->GetText();
    };
    progress();
    LoadMenu();
    ASSERT_EQ(balance("MainPanel"), "250");
    ASSERT_TRUE(Shown("MainPanel", "Endless"));
    Press("MainPanel", "Settings");
    Press("SettingsMenu", "ClearData");
    Press("ClearConfirm", "Clear");
    EXPECT_EQ(balance("MainPanel"), "0");
    EXPECT_FALSE(Shown("MainPanel", "Endless"));
    EXPECT_TRUE(Shown("MainPanel", "EndlessLocked"));

    // The chapter list, in both modes, and the shop, each open when the data goes.
    for (const char* screen : {"Play", "Science", "Shop"}) {
        SCOPED_TRACE(screen);
        // The round before ended with a reset, so the progress is written again, and before the
        // load so that the scene starts with it.
        progress();
        LoadMenu();
        Press("MainPanel", screen);
        const bool shop = std::string(screen) == "Shop";
        if (shop) {
            ASSERT_EQ(balance("ShopPanel"), "250");
            ASSERT_TRUE(Find("Shelf", "Late Winter1")->GetComponent<lf::ShopItem>()->m_bought);
        } else {
            ASSERT_TRUE(ButtonOf("Content", "Level2").IsInteractable());
            // The won mark belongs to the chapter mode: with the same stored win, the science mode
            // hides it.
            ASSERT_EQ(Shown("Level1", "Won"), std::string(screen) == "Play");
        }
        // Called on the singleton because the list or shop has to stay open during the reset;
        // going through the settings buttons would mean leaving it first.
        lf::SettingsMenu::Instance->SettingsClearData();
        if (shop) {
            EXPECT_EQ(balance("ShopPanel"), "0");
            EXPECT_FALSE(Find("Shelf", "Late Winter1")->GetComponent<lf::ShopItem>()->m_bought);
            // The shop has no chapter rows, so the remaining checks do not apply to it.
            continue;
        }
        EXPECT_FALSE(ButtonOf("Content", "Level2").IsInteractable());
        EXPECT_TRUE(Shown("Level2", "Lock"));
        EXPECT_FALSE(Shown("Level1", "Won"));
        // The first chapter is open again; its article is not.
        EXPECT_EQ(ButtonOf("Content", "Level1").IsInteractable(), std::string(screen) == "Play");
    }
}

}  // namespace

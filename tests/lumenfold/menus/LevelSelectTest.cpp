/*
 * These tests load the real menu scene, press its buttons by name and read the chapter list back
 * from the button labels, lock images and interactable flags. Progress lives in the player
 * preferences under keys ending in the level number, and the list reads it when it is opened or
 * switched between story and science mode. A test therefore writes its keys before opening the
 * list, or goes back and opens it again. The last tests follow a choice onward through the scene
 * loads, which finish on later ticks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/menus/LevelSelect.h"
#include "lumenfold/menus/SetShop.h"
#include "lumenfold/menus/StoryManager.h"
#include "lumenfold/shop/ScienceManager.h"
#include "support/MenuFixture.h"

namespace {

class LevelSelectTest : public testsupport::MenuTest {
protected:
    // Loads the menu anew, so preferences meant to affect the first view of the list must be
    // written before this call.
    void OpenList(bool science_ = false) {
        LoadMenu();
        Press("MainPanel", science_ ? "Science" : "Play");
    }
    // Looked up by name on each call, so no reference is kept across a scene load.
    lf::Level& LevelAt(int number_) {
        return *Find("Content", "Level" + std::to_string(number_))->GetComponent<lf::Level>();
    }
    std::string Label(int number_) { return LevelAt(number_).m_text.Get()->GetText(); }
    bool Locked(int number_) { return LevelAt(number_).m_lockImage.Get()->ActiveSelf(); }
    bool Usable(int number_) {
        return LevelAt(number_).GetGameObject().GetComponent<engine::Button>()->IsInteractable();
    }
    lf::LevelSelect& Select() {
        return *Find("MenuCanvas", "LevelSelect")->GetComponent<lf::LevelSelect>();
    }
};

// Takes a zero-based story index while levels count from 1, so chapter 2 is Title(1). An index
// outside the table throws and fails the test.
std::string Title(int index_) {
    return lf::StoryManager::Chapters().at(static_cast<size_t>(index_)).m_title;
}

TEST_F(LevelSelectTest, FreshInstallOpensOnlyTheFirstChapterInBothModes) {
    OpenList();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_level1"), 1);
    // An empty title would let the label comparison below pass without proving that a title was
    // shown.
    ASSERT_FALSE(Title(0).empty());
    EXPECT_EQ(Label(1), "Chapter 1:\n" + Title(0));
    EXPECT_FALSE(Locked(1));
    EXPECT_TRUE(Usable(1));
    // The first round looks at story mode, the second presses the mode button and checks the same
    // locks in science mode. Level 1 is left out because it is open in story mode.
    for (const bool science : {false, true}) {
        if (science) {
            Press("LevelSelect", "Mode");
        }
        for (int n = 2; n <= 15; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Label(n), "");
            EXPECT_TRUE(Locked(n));
            EXPECT_FALSE(Usable(n));
        }
    }
}

TEST_F(LevelSelectTest, TitlesComeFromTheStoryTableOrTheNumberStandsAlone) {
    engine::PlayerPrefs::SetInt("LF_level2", 1);
    engine::PlayerPrefs::SetInt("LF_level3", 1);
    OpenList();
    EXPECT_EQ(Label(2), "Chapter 2:\n" + Title(1));
    // A story table shorter than the list.
    lf::StoryManager::m_staticLevels.erase(lf::StoryManager::m_staticLevels.begin() + 2,
                                           lf::StoryManager::m_staticLevels.end());
    // Leaving and opening again makes the list fill its labels from the shortened table. Two
    // entries remain, so level 3, at index 2, has no title and shows its number alone.
    Press("LevelSelect", "Back");
    Press("MainPanel", "Play");
    EXPECT_EQ(Label(2), "Chapter 2:\n" + Title(1));
    EXPECT_EQ(Label(3), "Chapter 3");
}

TEST_F(LevelSelectTest, ScienceModeNeedsTheArticleAndStoryModeComesBack) {
    OpenList();
    Press("LevelSelect", "Mode");
    EXPECT_TRUE(Select().m_scienceMode);
    EXPECT_EQ(Find("LevelSelect", "Title")->GetComponentInChildren<engine::Text>()->GetText(),
              "Science");
    EXPECT_EQ(Label(1), "");
    EXPECT_TRUE(Locked(1));
    EXPECT_FALSE(Usable(1));
    Press("LevelSelect", "Mode");
    EXPECT_EQ(Label(1), "Chapter 1:\n" + Title(0));
    EXPECT_FALSE(Locked(1));
    EXPECT_TRUE(Usable(1));

    // With its article found, the menu's Science button opens the list in that mode.
    engine::PlayerPrefs::SetInt("LF_science1", 1);
    Press("LevelSelect", "Back");
    Press("MainPanel", "Science");
    // Level n uses article n, not n - 1 as in the story table, so level 1 needs at least two
    // entries.
    ASSERT_GT(lf::ScienceManager::Articles().size(), 1u);
    EXPECT_EQ(Label(1), "Science 1:\n" + lf::ScienceManager::Articles()[1].m_title);
    EXPECT_FALSE(Locked(1));
    int opened = 0;
    Select().m_openArticle = [&opened](int level_) { opened = level_; };
    // An arbitrary level that differs from the one pressed. It must still be 7 afterwards, which
    // shows that an article goes to the callback and does not choose a level to play.
    lf::Globals::CurrentLevel = 7;
    Press("Content", "Level1");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(lf::Globals::CurrentLevel, 7);
}

TEST_F(LevelSelectTest, ButtonsStackFromTheStartWhateverTheirPlaceAndKeepTheirX) {
    LoadMenu();
    lf::LevelSelect& select = Select();
    for (int n = 1; n <= 15; ++n) {
        auto* rect = LevelAt(n).GetGameObject().GetComponent<engine::RectTransform>();
        // Every button gets its own x and a y that is wrong for all of them. Opening the list must
        // then rewrite y from the number and leave x alone: button 3 ends two spacings from the
        // start with x still 36.
        rect->m_anchoredPosition = {12.0f * static_cast<float>(n), 999.0f};
    }
    Press("MainPanel", "Play");
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        const engine::Vec2 at =
            LevelAt(n).GetGameObject().GetComponent<engine::RectTransform>()->m_anchoredPosition;
        EXPECT_FLOAT_EQ(
            at.y, select.m_startingPosition.y + select.m_itemSpacingY * static_cast<float>(n - 1));
        EXPECT_FLOAT_EQ(at.x, 12.0f * static_cast<float>(n));
    }
}

TEST_F(LevelSelectTest, ChoosingALevelFadesIntoItsGameScene) {
    engine::PlayerPrefs::SetInt("LF_level3", 1);
    OpenList();
    Press("Content", "Level3");
    // The level is recorded at once, while the menu scene stays active until the fade is over.
    EXPECT_EQ(lf::Globals::CurrentLevel, 3);
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
    // At 60 ticks a second the fade takes 60, which leaves ten for the load.
    Tick(70);  // a one-second fade, then the load
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_GameScene");
    EXPECT_EQ(lf::Globals::CurrentLevel, 3);
}

TEST_F(LevelSelectTest, UnlockAllOpensEveryChapter) {
    OpenList();
    // The open list must update by itself here, as the test neither goes back nor opens it again.
    Select().UnlockAll();
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_level" + std::to_string(n)), 1);
        EXPECT_TRUE(Usable(n));
        EXPECT_NE(Label(n), "");
    }
}

TEST_F(LevelSelectTest, ReturnOnTheTitleIsPlayWithoutAnArrowFirst) {
    LoadMenu();
    ASSERT_TRUE(Shown("MenuCanvas", "MainPanel"));
    PressKey(engine::Key::Return);
    EXPECT_TRUE(Shown("MenuCanvas", "LevelSelect"));
    EXPECT_FALSE(Shown("MenuCanvas", "MainPanel"));
}

TEST_F(LevelSelectTest, SceneChanges) {
    LoadMenu();
    // These calls request a load, and the new scene is active after the tick that follows.
    lf::LevelManager::EnterGameScene();
    Tick();
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_GameScene");
    lf::LevelManager::NextLevel();
    Tick();
    // NextLevel goes by build index, so one step from the game scene lands on index 2.
    EXPECT_EQ(Rt().ActiveSceneIndex(), 2);
    // The last scene of the build wraps round to the first.
    lf::LevelManager::EnterLevel(Rt().SceneName(Rt().SceneCount() - 1));
    Tick();
    lf::LevelManager::NextLevel();
    Tick();
    EXPECT_EQ(Rt().ActiveSceneIndex(), 0);
    // The shop request is a static flag, so it survives the scene change. SetShop in the new scene
    // uses it to show the shop in place of the title and then clears it.
    lf::LevelManager::EnterMenuScene(true);
    EXPECT_TRUE(lf::SetShop::StartShop);
    Tick(2);
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
    EXPECT_FALSE(lf::SetShop::StartShop) << "the request lasts one load";
    EXPECT_TRUE(Shown("MenuCanvas", "ShopPanel"));
    EXPECT_FALSE(Shown("MenuCanvas", "MainPanel"));
}

}  // namespace

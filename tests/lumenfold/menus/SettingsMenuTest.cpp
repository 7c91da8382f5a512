/*
 * Drives the pause, how-to-play, settings, credits and quit screens through button presses, queued
 * keys and window focus, and checks the game state beside what is on screen. Apart from the shop
 * test, which builds its own objects, the tests load a level or the menu first and go on from
 * there. State, settings canvas and the panels inside it are separate things that have to change
 * together, so they are read together. A queued key acts only in a later Tick, while the effects
 * of Press and of direct menu calls are mostly read at once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lumenfold/menus/SetShop.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/play/GameManager.h"
#include "support/KeyPress.h"
#include "support/MenuFixture.h"

namespace {

using lf::GameState;

// Menu() reads Instance afresh on each call, so a test that loads another scene does not hold on
// to a menu from the one before.
class SettingsMenuTest : public testsupport::MenuTest {
protected:
    // Brings a level to GAME without playing the chapter through. A failed ASSERT leaves only this
    // helper: it is recorded, but the calling test runs on.
    void Play(int level_ = 1) {
        LoadLevel(level_);
        // Past the chapter, as its end does.
        lf::GameManager::Instance->m_storyCanvas->SetActive(false);
        lf::GameManager::Instance->Begin();
        ASSERT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    }
    static lf::SettingsMenu& Menu() { return *lf::SettingsMenu::Instance; }
    bool PauseShown() const { return Shown("SettingsCanvas", "PauseMenu"); }
    // Only queues the press. The state changes when a Tick reads it, so callers tick before they
    // check.
    static void Key(engine::Key key_) { testsupport::QueueKeyPress(key_); }
};

TEST_F(SettingsMenuTest, PauseThenResumeFromTheHudAndThePanel) {
    Play();
    Press("TopBar", "Pause");
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::PAUSED);
    EXPECT_TRUE(Menu().CanvasShown());
    EXPECT_TRUE(PauseShown());
    Press("PauseMenu", "Resume");
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_FALSE(Menu().CanvasShown());
    EXPECT_FALSE(PauseShown());
}

// Escape pauses; on the panel it is its back button and resumes, once, not twice.
TEST_F(SettingsMenuTest, EscapeGoesOneStepEachTime) {
    Play();
    Key(engine::Key::Escape);
    Tick();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::PAUSED);
    // This press meets an open pause panel. If both the panel's back button and the pause key
    // answered it, the game would resume and pause again within one Tick and read PAUSED below.
    Key(engine::Key::Escape);
    Tick();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_FALSE(PauseShown());
}

TEST_F(SettingsMenuTest, BackFromAnEndScreenGoesHome) {
    Play();
    lf::GameManager::Instance->EndGame(false);
    Tick(40);  // the end screen comes after its delay
    // An ASSERT, because Escape means something else while the end screen is still to come: during
    // play it pauses.
    ASSERT_TRUE(Shown("EndScreen", "LosePanel"));
    Key(engine::Key::Escape);
    Tick(2);
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
}

TEST_F(SettingsMenuTest, LosingTheWindowPausesOnlyDuringPlay) {
    LoadLevel(1);
    // The level is loaded but not begun, so there is no play to pause. The same event after Begin
    // has to pause.
    Rt().BroadcastFocus(false);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    EXPECT_FALSE(PauseShown());
    lf::GameManager::Instance->Begin();
    Rt().BroadcastFocus(false);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::PAUSED);
    EXPECT_TRUE(PauseShown());
    Rt().BroadcastFocus(true);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::PAUSED)
        << "the player resumes, not the window";
}

TEST_F(SettingsMenuTest, PagesOpenedByPlayStartTheLevelWhenClosed) {
    LoadLevel(1);
    Menu().ActivateHowToPlay(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_FirstTime"), 1);
    EXPECT_TRUE(Menu().CanvasShown());
    EXPECT_TRUE(Shown("SettingsCanvas", "HowToPlayMenu"));
    // Closing through this call only hides the page: the state remains NOTSTARTED and no pause
    // panel appears. The Back button pressed further down closes the page and starts the level
    // too.
    Menu().DeactiveHowToPlay();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    EXPECT_FALSE(PauseShown());
    EXPECT_FALSE(Menu().CanvasShown());

    Menu().ActivateHowToPlay(true);
    Press("HowToPlayMenu", "Back");  // the panel's own back button
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_FALSE(Shown("SettingsCanvas", "HowToPlayMenu"));
}

TEST_F(SettingsMenuTest, PagesOpenedFromThePauseGoBackToIt) {
    Play();
    Press("TopBar", "Pause");
    // Cleared first, so the 1 read below must come from this opening and not from an earlier one.
    engine::PlayerPrefs::SetInt("LF_FirstTime", 0);
    Press("PauseMenu", "HowToPlay");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_FirstTime"), 1);
    // The same call as in the test above, but this page was opened from the pause, so the canvas
    // stays up and the pause panel returns.
    Menu().DeactiveHowToPlay();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::PAUSED);
    EXPECT_TRUE(Menu().CanvasShown());
    EXPECT_TRUE(PauseShown());
}

TEST_F(SettingsMenuTest, RestartPlaysTheLevelAgainAndMenuLeavesClosed) {
    // Level 4 and not 1, so a restart that fell back to the first level would show.
    Play(4);
    // Compared with Instance later on: the same object means the level was rebuilt in place,
    // another one means the scene was loaded again.
    const engine::Handle<lf::GameManager> manager = lf::GameManager::Instance;
    Press("TopBar", "Pause");
    Press("PauseMenu", "Restart");
    EXPECT_EQ(lf::GameManager::Instance, manager.Get()) << "rebuilt in place, no chapter again";
    EXPECT_EQ(lf::Globals::CurrentLevel, 4);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_FALSE(Menu().CanvasShown());

    // The menu's own restart reloads the scene with the same level.
    Menu().RestartLevel();
    // The reload is complete after this Tick. Its new manager waits in NOTSTARTED, unlike the
    // pause panel's restart, which went straight to GAME.
    Tick();
    EXPECT_NE(lf::GameManager::Instance, manager.Get());
    EXPECT_EQ(lf::Globals::CurrentLevel, 4);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    lf::GameManager::Instance->Begin();
    Press("TopBar", "Pause");
    Press("PauseMenu", "Menu");
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
    // Leaving from a pause must not carry PAUSED or an open canvas over into the menu scene, even
    // after it has run a frame.
    Tick();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    EXPECT_FALSE(Menu().CanvasShown());
    EXPECT_FALSE(PauseShown());
}

TEST_F(SettingsMenuTest, SettingsDoNotTouchTheGameState) {
    LoadMenu();
    Press("MainPanel", "Settings");
    EXPECT_TRUE(Menu().CanvasShown());
    // Settings show the same canvas as the pause, so an open canvas alone must not turn the state
    // to PAUSED.
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    Press("SettingsMenu", "Back");
    EXPECT_FALSE(Menu().CanvasShown());
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
}

// Back walks the menu's screens one at a time; from the title it asks before quitting.
TEST_F(SettingsMenuTest, BackFromTheTitleAsksBeforeQuitting) {
    LoadMenu();
    Press("MainPanel", "Play");
    // Play has led away from the title, so this Escape has a screen to go back to. Only the next
    // one, pressed on the title itself, brings up the question.
    Key(engine::Key::Escape);
    Tick();
    EXPECT_TRUE(Shown("MenuCanvas", "MainPanel"));
    EXPECT_FALSE(Shown("MenuCanvas", "QuitConfirm"));
    Key(engine::Key::Escape);
    Tick();
    EXPECT_TRUE(Shown("MenuCanvas", "QuitConfirm"));
    Key(engine::Key::Escape);  // "Stay"
    Tick();
    EXPECT_FALSE(Shown("MenuCanvas", "QuitConfirm"));
    EXPECT_FALSE(engine::Application::QuitRequested());
    Key(engine::Key::Escape);
    Tick();
    Press("QuitConfirm", "Leave");
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(SettingsMenuTest, ShopRequestOpensTheShopOverOneLoad) {
    // The order matters: the second pass makes no request, so a StartShop left over from the first
    // would open the shop again.
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked);
        if (asked) {
            lf::SetShop::SetShopOpen();
        }
        engine::GameObject& menu = Rt().CreateObject("Menu");
        engine::GameObject& shop = Rt().CreateObject("Shop");
        // Starts hidden, so in the first pass it can only be SetShop that shows it.
        shop.SetActive(false);
        auto& set = *Rt().CreateObject("SetShop").AddComponent<lf::SetShop>();
        set.m_menu = &menu;
        set.m_shop = &shop;
        Tick();
        EXPECT_EQ(shop.ActiveSelf(), asked);
        EXPECT_EQ(menu.ActiveSelf(), !asked);
        EXPECT_FALSE(lf::SetShop::StartShop);
    }
}

// The roll opens on its first lines, names every library the game links and everything it
// ships from others, whose notices are in licenses/, and starts over only past its last line.
TEST_F(SettingsMenuTest, TheCreditsNameEveryLibraryWithItsNoticeAndRollThroughToTheEnd) {
    struct Part {
        // The comma in "SDL2," is needed: a bare "SDL2" would also be found inside "SDL2_image",
        // and a missing credit would go unnoticed.
        const char* m_credit;  // as the roll names it
        const char* m_notice;  // its file in licenses/
    };
    const Part parts[] = {
        {"SDL2,", "SDL2.copyright"},        {"SDL2_image", "SDL2_image.copyright"},
        {"SDL2_ttf", "SDL2_ttf.copyright"}, {"zlib,", "zlib.copyright"},
        {"Box2D", "Box2D.copyright"},       {"SQLite", "SQLite.copyright"},
        {"curl,", "curl.copyright"},        {"OpenSSL", "OpenSSL.copyright"},
        {"ICU", "ICU.copyright"},           {"FreeType", "FreeType.copyright"},
        {"HarfBuzz", "HarfBuzz.copyright"}, {"toml++", "toml++.copyright"},
        {"libpq", "libpq.copyright"},       {"Quicksand", "Quicksand.copyright"},
        {"cuss 2.2.0", "cuss.license"},
    };
    LoadMenu();
    lf::SettingsMenu::Instance->ActivateSettings();
    Tick();
    Press("Card", "Credits");
    engine::GameObject* content = Find("Credits", "Content");
    ASSERT_NE(content, nullptr);
    const std::string& roll = content->GetComponent<engine::Text>()->m_text;
    const std::filesystem::path notices = std::filesystem::path(LUMENFOLD_SOURCE_DIR) / "licenses";
    for (const Part& part : parts) {
        EXPECT_NE(roll.find(part.m_credit), std::string::npos) << part.m_credit;
        EXPECT_TRUE(std::filesystem::is_regular_file(notices / part.m_notice)) << part.m_notice;
    }
    EXPECT_NE(roll.find("The Lumenfold developers"), std::string::npos) << "who made it";

    auto& rect = *content->GetComponent<engine::RectTransform>();
    Tick();
    EXPECT_GE(rect.m_anchoredPosition.y, 0.0f) << "the first line starts at the top";
    EXPECT_LT(rect.m_anchoredPosition.y, 20.0f);
    const float height = rect.m_sizeDelta.y;
    float furthest = rect.m_anchoredPosition.y;
    // The offset grows as the roll moves up and drops when it starts over. With offsets 10, 11,
    // 12, 0 the loop ends at the 0 with furthest at 12. The limit of 5000 frames stops a roll that
    // never starts over, and the check after the loop then fails.
    for (int frame = 0; frame < 5000 && rect.m_anchoredPosition.y >= furthest; ++frame) {
        furthest = rect.m_anchoredPosition.y;
        Tick();
    }
    EXPECT_LT(rect.m_anchoredPosition.y, furthest) << "it never started over";
    // The offset is seen only once a frame, so the last value before the drop may lie a little
    // short of the full height; 2 units are allowed for that.
    EXPECT_GE(furthest, height - 2.0f) << "it started over before its last line went by";
}

}  // namespace

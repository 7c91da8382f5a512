/*
 * Drives the caribou's name screen through the built scenes by button presses, keys and pad
 * buttons, then checks which scene follows, which name is kept and whether the first-chapter offer
 * is used up. Open reaches the screen from the menu, NameByKeys types and confirms a name, and
 * TickUntilScene waits for a scene change before results are read. Much of the state lies outside
 * the fixture, in the preferences and the statics of NameManager, Globals and SettingsMenu, so the
 * tests that loop over cases reset what they depend on. The last test reads the captured log
 * instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/menus/LF_StoryCanvas.h"
#include "lumenfold/menus/NameManager.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/menus/StoryManager.h"
#include "lumenfold/menus/TypingSimulator.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/scores/NameEntry.h"
#include "support/MenuFixture.h"

namespace {

using From = lf::NameEntry::From;

const char* const kNameScene = "LF_NameEntry";
const char* const kMenuScene = "LF_MainMenu";
const char* const kLevelScene = "LF_GameScene";

// The name screen reached the ways the game offers it: a new player's first chapter from the
// list, and the settings' name button.
class NameScreenTest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Past the first pages, so a chapter opens on its passage.
        lf::Globals::CurrentGame = "LF_";
        lf::PrefManager::SetInt("FirstTime", 1);
    }

    // Being a std::string, it compares with the const char* scene names by content, not by
    // address.
    const std::string& Scene() const { return Rt().ActiveSceneName(); }
    // Gives up after 240 ticks without failing the test, so a scene that never came shows only in
    // what the caller checks next.
    void TickUntilScene(const char* name_) {
        for (int i = 0; i < 240 && Scene() != name_; ++i) {
            Tick();
        }
        // One more tick in the scene just reached, before the caller looks at it.
        Tick();
    }

    // Opens the screen the way the player does from from_; false when it did not open.
    bool Open(From from_) {
        // Starting from the menu makes the presses below work whatever scene the previous case
        // ended in.
        LoadMenu();
        if (from_ == From::FirstChapter) {
            Press("MainPanel", "Play");
            Press("Content", "Level1");
        } else {
            Press("MainPanel", "Settings");
            Press("SettingsMenu", "CaribouName");
        }
        // Once the offer is used up, Level1 leads to the level instead; the wait then runs out and
        // the result is false.
        TickUntilScene(kNameScene);
        return Scene() == kNameScene;
    }

    // The whole text goes in as one event, and the tick lets it be taken before the caller presses
    // a key.
    void Type(const std::string& text_) {
        engine::InputEvent e;
        e.m_type = engine::InputEvent::Type::Text;
        e.m_text = text_;
        engine::Input::Queue(e);
        Tick();
    }
    // Names the caribou by keys alone: type, Return checks, Return answers Yes.
    void NameByKeys(const std::string& name_) {
        Type(name_);
        PressKey(engine::Key::Return);
        Tick();
        PressKey(engine::Key::Return);
    }

    static std::string KeptName() {
        std::string name;
        return lf::NameManager::CaribouName(name) ? name : std::string("(none)");
    }
    bool SettingsShown() const {
        return lf::SettingsMenu::Instance != nullptr && lf::SettingsMenu::Instance->CanvasShown() &&
               Shown("SettingsCanvas", "SettingsMenu");
    }
    // The first entry of the level's story text, or an empty string when the scene has no story
    // canvas.
    std::string Passage(int level_) {
        LoadLevel(level_);
        auto* story = Rt().FindObjectOfType<lf::LF_StoryCanvas>();
        return story != nullptr ? story->m_storyText->m_text[0] : std::string();
    }
};

TEST_F(NameScreenTest, ANewPlayersFirstChapterGoesThroughTheNameScreen) {
    struct Case {
        const char* m_what;
        bool m_offeredBefore;
        const char* m_scene;
    };
    const Case cases[] = {
        {"never offered", false, kNameScene},
        {"offered before (named or skipped)", true, kLevelScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        // Each case sets the flag from scratch, so the result does not depend on the order of the
        // cases.
        lf::PrefManager::ClearPref(lf::NameManager::kAskedPref);
        if (c.m_offeredBefore) {
            lf::NameManager::MarkAsked();
        }
        LoadMenu();
        Press("MainPanel", "Play");
        Press("Content", "Level1");
        TickUntilScene(c.m_scene);
        EXPECT_EQ(Scene(), c.m_scene);
        // The chapter picked in the list is already the current one while the name screen is still
        // up.
        EXPECT_EQ(lf::Globals::CurrentLevel, 1);
    }
}

TEST_F(NameScreenTest, EveryWayOutLeadsOnOrBackAndKeepsTheNameOnlyWhenGiven) {
    enum class Way { BackButton, Escape, PadB, PadBack, GoOnButton, Return, PadA, PadStart };
    struct Case {
        const char* m_what;
        From m_from;
        const char* m_name;  // typed and confirmed first; empty: none
        Way m_way;
        const char* m_scene;
        bool m_settings;     // the settings are open over the menu
        const char* m_kept;  // the caribou's name after
        bool m_offered;      // the first-chapter offer is used up
    };
    using W = Way;
    // Backing out of a first run leaves the offer open, while Skip uses it up with no name kept.
    // From the settings the starting name is Siku: Escape without typing leaves it, and typing
    // Nuka replaces it rather than adding to it.
    const Case cases[] = {
        {"first run, back button", From::FirstChapter, "", W::BackButton, kMenuScene, false,
         "(none)", false},
        {"first run, Escape while typing", From::FirstChapter, "", W::Escape, kMenuScene, false,
         "(none)", false},
        {"first run, B", From::FirstChapter, "", W::PadB, kMenuScene, false, "(none)", false},
        {"first run, pad Back", From::FirstChapter, "", W::PadBack, kMenuScene, false, "(none)",
         false},
        {"first run, Skip", From::FirstChapter, "", W::GoOnButton, kLevelScene, false, "(none)",
         true},
        {"first run, Start skips", From::FirstChapter, "", W::PadStart, kLevelScene, false,
         "(none)", true},
        {"first run named, Return", From::FirstChapter, "Nuka", W::Return, kLevelScene, false,
         "Nuka", true},
        {"first run named, A", From::FirstChapter, "Nuka", W::PadA, kLevelScene, false, "Nuka",
         true},
        {"first run named, Continue", From::FirstChapter, "Nuka", W::GoOnButton, kLevelScene, false,
         "Nuka", true},
        {"settings, Escape", From::Settings, "", W::Escape, kMenuScene, true, "Siku", true},
        {"settings, pad Back", From::Settings, "", W::PadBack, kMenuScene, true, "Siku", true},
        {"settings renamed, Return", From::Settings, "Nuka", W::Return, kMenuScene, true, "Nuka",
         true},
        {"settings renamed, back button", From::Settings, "Nuka", W::BackButton, kMenuScene, true,
         "Nuka", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        // This also wipes what SetUp wrote, which is why FirstTime is set again below.
        engine::PlayerPrefs::DeleteAll();
        lf::NameManager::ResetStatics();
        lf::PrefManager::SetInt("FirstTime", 1);
        lf::PrefManager::SetInt("level1", 1);
        if (c.m_from == From::Settings) {
            // A caribou named in an earlier run.
            lf::NameManager::KeepName("Siku");
        }
        ASSERT_TRUE(Open(c.m_from));
        ASSERT_NE(engine::InputField::Focused(), nullptr) << "the field takes the typing at once";
        // On a first run the button is there from the start, as the way to skip; from the settings
        // it appears only once a name is confirmed.
        EXPECT_EQ(Shown("NamePanel", "Continue"), c.m_from == From::FirstChapter);
        if (*c.m_name != '\0') {
            NameByKeys(c.m_name);
            EXPECT_TRUE(Shown("NamePanel", "Continue"));
            EXPECT_FALSE(Shown("NamePanel", "Confirmation"));
        }
        // With a name given, Return and A now lead on: in "first run named, Return" the key is
        // pressed three times, to check, to answer Yes and to leave.
        switch (c.m_way) {
            case W::BackButton:
                Press("NamePanel", "Back");
                break;
            case W::Escape:
                PressKey(engine::Key::Escape);
                break;
            case W::PadB:
                PressPad(engine::GamepadButton::B);
                break;
            case W::PadBack:
                PressPad(engine::GamepadButton::Back);
                break;
            case W::GoOnButton:
                Press("NamePanel", "Continue");
                break;
            case W::Return:
                PressKey(engine::Key::Return);
                break;
            case W::PadA:
                PressPad(engine::GamepadButton::A);
                break;
            case W::PadStart:
                PressPad(engine::GamepadButton::Start);
                break;
        }
        TickUntilScene(c.m_scene);
        EXPECT_EQ(Scene(), c.m_scene);
        EXPECT_EQ(SettingsShown(), c.m_settings);
        EXPECT_EQ(KeptName(), c.m_kept);
        EXPECT_EQ(lf::NameManager::Asked(), c.m_offered);
        // Settings left open by one row would otherwise still be up when the next one starts.
        if (lf::SettingsMenu* menu = lf::SettingsMenu::Instance) {
            menu->DeactivateSettings();
        }
    }
}

TEST_F(NameScreenTest, TheGivenNameTellsTheChaptersAfterARestartUntilADataReset) {
    ASSERT_TRUE(Open(From::FirstChapter));
    NameByKeys("Nuka");
    // The name is already confirmed by here; this Return leaves the screen for the level.
    PressKey(engine::Key::Return);
    TickUntilScene(kLevelScene);

    // A restart: the store is read afresh and nothing of the last run is in memory.
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    // Cleared while the store is closed, so the name found below has to come from the file at
    // PrefsPath().
    lf::NameManager::ResetStatics();
    engine::PlayerPrefs::Open(PrefsPath());
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        const std::string passage = Passage(level);
        EXPECT_NE(passage.find("Nuka"), std::string::npos) << passage;
        // Counts only together with the check above, since an empty passage would not contain the
        // word either.
        EXPECT_EQ(passage.find(lf::StoryManager::UnnamedCaribou()), std::string::npos);
    }

    // Renamed from the settings: the next chapter says so at once.
    ASSERT_TRUE(Open(From::Settings));
    NameByKeys("Siku");
    PressKey(engine::Key::Return);
    TickUntilScene(kMenuScene);
    EXPECT_NE(Passage(2).find("Siku"), std::string::npos);

    LoadMenu();
    Press("MainPanel", "Settings");
    Press("SettingsMenu", "ClearData");
    Press("ClearConfirm", "Clear");
    // The reset also takes back the used-up offer, so a first chapter would go through the name
    // screen again.
    EXPECT_FALSE(lf::NameManager::Asked());
    const std::string cleared = Passage(1);
    EXPECT_NE(cleared.find(lf::StoryManager::UnnamedCaribou()), std::string::npos) << cleared;
}

}  // namespace

// What --scores, --new-score and --name-entry open: every text they show is in the texts file,
// none is its bare key.
TEST_F(NameScreenTest, EveryTextOfTheScoreAndNameScreensIsWritten) {
    // Capture has to be on before the scenes load, as the check relies on what they log while
    // being built and ticked.
    engine::SetLogCapture(true);
    // The score is set before the load so that the scene opens once without a score and once with
    // one.
    for (const int score : {0, 2042}) {
        lf::Globals::CurrentScore = score;
        Rt().LoadSceneNow(Rt().SceneIndex("LF_Scores"));
        Tick(2);
    }
    lf::Globals::CurrentScore = 0;
    Rt().LoadSceneNow(Rt().SceneIndex(kNameScene));
    Tick(2);
    const std::string log(engine::CapturedLog());
    // A single search covers all three scene loads, and the whole log is printed when it finds
    // something.
    EXPECT_EQ(log.find("no text"), std::string::npos) << log;
}

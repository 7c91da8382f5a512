/*
 * Drives the chapter screen that stands in front of a level by queuing taps, keys and gamepad
 * buttons, ticking the runtime, and then checking the game state, the text and the objects in the
 * scene. The usual path is to set the stored page flags, load a level, finish the typing with one
 * input, wait for the typist to be complete, and continue with a second input. Continuing starts
 * play at once, or opens the how-to pages first when the flags say they are still unseen. Flags
 * and statics are read as the level loads and runs, so a test must set them before loading. The
 * fixture's handle to the screen has to be taken again after each load.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "lumenfold/audio/AudioStatics.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/effects/FieldEdges.h"
#include "lumenfold/menus/HowToPlay.h"
#include "lumenfold/menus/LF_StoryCanvas.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/menus/StandInNames.h"
#include "lumenfold/menus/StoryManager.h"
#include "lumenfold/menus/TypingSimulator.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/CaribouLook.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/session/LevelDriver.h"
#include "scenes/Scenes.h"
#include "support/GameFixture.h"

namespace {

using lf::GameState;

// The game scene as the game registers and loads it, with the UI routed and sound recorded.
class StoryScreenTest : public testsupport::EngineTest {
protected:
    // The audio device and the tick hook must be in place before a scene loads. Without the hook,
    // queued taps and keys would not be passed to the UI ahead of each tick.
    void SetUp() override {
        EngineTest::SetUp();
        lf::ResetAudioStatics();
        engine::AudioDevice::SetCurrent(&m_audio);
        engine::ResetUIStatics();
        Rt().AddBeforeTickHook([this] { engine::UpdateUIInput(Rt()); });
        scenes::RegisterAll(Rt());
        lf::Globals::CurrentGame = "LF_";
    }
    void TearDown() override {
        engine::ResetUIStatics();
        EngineTest::TearDown();
        lf::ResetAudioStatics();
        // The device is a member of this fixture, so the global pointer is cleared before the
        // fixture goes away and leaves it dangling.
        engine::AudioDevice::SetCurrent(nullptr);
    }

    // A player who has seen the first pages (and, with all_, every page).
    static void SeenPages(bool all_) {
        // FirstTime set to 1 is what keeps the opening pages from being shown. The keys that
        // follow count from 1, so false marks HowToPlay1 to HowToPlay3 and leaves 4 to 6 for the
        // levels that bring them.
        lf::PrefManager::SetInt("FirstTime", 1);
        for (int k = 1; k <= (all_ ? 6 : 3); ++k) {
            lf::PrefManager::SetInt("HowToPlay" + std::to_string(k), 1);
        }
    }

    // Takes a level counted from 1 and sets it before the scene loads, since the scene is built
    // for the current level. The tick at the end gives the new objects their first frame before a
    // test looks at them.
    void Load(int level_) {
        lf::Globals::CurrentLevel = level_;
        Rt().LoadSceneNow(Rt().SceneIndex("LF_GameScene"));
        m_screen = lf::GameManager::Instance->m_storyCanvas;
        Tick();
    }

    // Dereferences the handle unchecked, as do the helpers below that go through it, so they are
    // usable only once Load, or the test itself, has filled m_screen.
    engine::GameObject& Screen() { return *m_screen.Get(); }
    engine::GameObject& Backdrop() {
        return Screen().GetTransform().Find("Backdrop")->GetGameObject();
    }
    lf::LF_StoryCanvas& Story() { return *Screen().GetComponent<lf::LF_StoryCanvas>(); }
    lf::TypingSimulator& Typist() { return *Story().m_storyText.Get(); }
    std::string Passage() { return Typist().m_uiText->GetText(); }
    engine::GameObject& Continue() { return *Typist().m_skipButton.Get(); }

    // Gives an object's middle as an input position. Window rects count y downward and input
    // counts it upward, so y is flipped: in a window 960 high, a rect at y 100 with height 50 has
    // its middle at 125, which becomes 835.
    static engine::Vec2 Centre(const engine::GameObject& object_) {
        const engine::Rect r = object_.GetComponent<engine::RectTransform>()->WindowRect();
        return {r.x + r.width * 0.5f,
                static_cast<float>(engine::Screen::Height()) - (r.y + r.height * 0.5f)};
    }
    // Press and release go in separate ticks, so the UI sees the pointer held for a frame before
    // it lifts. The event is reused, which keeps both at the same point.
    void Tap(engine::Vec2 at_) {
        engine::InputEvent e;
        e.m_position = at_;
        e.m_type = engine::InputEvent::Type::PointerDown;
        engine::Input::Queue(e);
        Tick();
        e.m_type = engine::InputEvent::Type::PointerUp;
        engine::Input::Queue(e);
        Tick();
    }
    // Advances two ticks, one for the key going down and one for it coming up, so a later Press of
    // the same key counts as a new one.
    void Press(engine::Key key_) {
        engine::InputEvent e;
        e.m_type = engine::InputEvent::Type::KeyDown;
        e.m_key = key_;
        engine::Input::Queue(e);
        Tick();
        e.m_type = engine::InputEvent::Type::KeyUp;
        engine::Input::Queue(e);
        Tick();
    }
    void PressPad(engine::GamepadButton button_) {
        engine::InputEvent e;
        e.m_type = engine::InputEvent::Type::GamepadDown;
        e.m_button = button_;
        engine::Input::Queue(e);
        Tick();
        e.m_type = engine::InputEvent::Type::GamepadUp;
        engine::Input::Queue(e);
        Tick();
    }
    // Ticks until the typist reports the passage complete, but at most 3600 times, so a passage
    // that never ends cannot hang the run. Running out is not reported here; the checks after the
    // call have to catch it.
    void WaitUntilComplete() {
        for (int i = 0; i < 60 * 60 && !Typist().Complete(); ++i) {
            Tick();
        }
    }
    // Blocks exist only once play has begun, so finding one tells a started level from one still
    // behind its chapter.
    bool BoardBuilt() { return !Rt().FindObjectsOfType<lf::Block>().empty(); }

    engine::HeadlessAudio m_audio;
    engine::Handle<engine::GameObject> m_screen;
};

TEST_F(StoryScreenTest, ATapFinishesThePassageAndASecondOneStartsTheLevel) {
    SeenPages(true);
    Load(3);
    // Levels count from 1 and chapters from 0, so level 3 reads entry 2, while the title on screen
    // still says Chapter 3.
    const lf::LevelStory& chapter = lf::StoryManager::Chapters()[2];
    EXPECT_EQ(Story().m_title->GetText(), "Chapter 3:\n" + chapter.m_title);
    EXPECT_EQ(lf::StoryManager::GetLevelTitle(2), chapter.m_title);
    EXPECT_EQ(lf::GameState::NOTSTARTED, lf::GameManager::CurrentState());
    EXPECT_FALSE(Continue().ActiveSelf());

    Tick(60);  // typing, about 30 characters a second
    const std::string partial = Passage();
    // Part way through, the text holds a colour tag with zero alpha, which hides what follows it.
    // The finished passage is compared with the plain text below, where the tag must be gone.
    EXPECT_NE(partial.find("<color=#00000000>"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // passage begins.
    EXPECT_NE(partial.rfind("The river", 0), std::string::npos);

    Tap(Centre(Backdrop()));  // anywhere: the whole passage at once
    Tick();
    EXPECT_EQ(Passage(), Typist().m_text[0]);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    // Having the whole passage on screen does not have to mean the typist is complete, and the
    // Continue button is checked only after that.
    WaitUntilComplete();
    ASSERT_TRUE(Continue().ActiveSelf());
    EXPECT_FALSE(BoardBuilt());

    Tap(Centre(Continue()));
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_FALSE(Screen().ActiveSelf());
    EXPECT_TRUE(BoardBuilt());
    Tick(5);
    EXPECT_EQ(lf::GameManager::CurrentState(),
              GameState::GAME);  // the tap launched nothing and paused nothing
    EXPECT_EQ(lf::GameManager::Instance->MoveCount(), lf::GameManager::Instance->m_moves);
}

// Return and A launch in play, but not the press that leaves the chapter.
TEST_F(StoryScreenTest, ReturnOrGamepadAFinishesAndContinuesWithoutPausingOrLaunching) {
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "gamepad A" : "Return");
        // With all pages marked as seen, the second press leads straight into play instead of
        // opening the how-to pages.
        SeenPages(true);
        Load(1);
        Tick(40);
        // This press lands while the passage is still being typed, so it only fills it in. The
        // same button after the wait is the one that leaves the chapter.
        pad ? PressPad(engine::GamepadButton::A) : Press(engine::Key::Return);
        EXPECT_EQ(Passage(), Typist().m_text[0]);
        WaitUntilComplete();
        pad ? PressPad(engine::GamepadButton::A) : Press(engine::Key::Return);
        EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
        EXPECT_TRUE(BoardBuilt());
        Tick(5);
        EXPECT_EQ(lf::GameManager::Instance->MoveCount(), lf::GameManager::Instance->m_moves);
    }
}

TEST_F(StoryScreenTest, TheNameTokenIsFilledWithTheRegisteredNameOrTheStorysOwn) {
    SeenPages(true);
    const std::string raw = lf::StoryManager::Chapters()[0].m_infoText;
    // Makes sure the chapter still contains the token; otherwise the check that it is gone would
    // pass without testing anything.
    ASSERT_NE(raw.find("<NAME>"), std::string::npos);
    for (const char* name : {"", "Mira"}) {
        SCOPED_TRACE(name);
        // Clears the name registered in an earlier round, and must come before the load, which
        // fills the passage.
        lf::StandInNames::ResetStatics();
        if (*name != '\0') {
            lf::StandInNames::AddName(name);
        }
        Load(1);
        const std::string passage = Typist().m_text[0];
        const std::string expected = *name != '\0' ? name : lf::StoryManager::UnnamedCaribou();
        // An empty expected name would let the search below succeed on " could smell grass" alone.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(passage.find("<NAME>"), std::string::npos);
        EXPECT_NE(passage.find(expected + " could smell grass"), std::string::npos) << passage;
    }
}

// No flags are set here, so leaving the chapter opens the pages, and the level stays unstarted
// until they are closed.
TEST_F(StoryScreenTest, AFreshPlayerReadsTheFirstPagesBeforeTheFirstLevel) {
    Load(1);
    Tick(30);
    Press(engine::Key::Return);
    WaitUntilComplete();
    Press(engine::Key::Return);
    engine::GameObject* panel = lf::SettingsMenu::Instance->m_howToPlayMenu.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_FALSE(Screen().ActiveSelf());
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    // The flag is already stored while the pages are open, not only once they have been read to
    // the end.
    EXPECT_EQ(lf::PrefManager::GetInt("FirstTime"), 1);
    lf::HowToPlay& pages = *lf::HowToPlay::Instance;
    EXPECT_EQ(pages.Page(), 0);  // the Return that opened the pages turned none
    // Pages count from 0, so the opening set is 0, 1 and 2, and two presses of Right reach its
    // end.
    EXPECT_EQ(lf::HowToPlay::LastPage, 2);

    Press(engine::Key::Right);
    Press(engine::Key::Right);
    EXPECT_EQ(pages.Page(), 2);
    Press(engine::Key::Return);  // "Got it"
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    ASSERT_TRUE(BoardBuilt());

    // A second close of the same showing leaves the level be.
    const engine::Handle<lf::Block> block = Rt().FindObjectOfType<lf::Block>();
    // If this second call started the level over, the old block would be gone and its handle would
    // come back empty.
    pages.Finish();
    Tick();
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_TRUE(block.Get() != nullptr);
}

TEST_F(StoryScreenTest, ALevelThatBringsAPageShowsItOnceAfterItsChapter) {
    // Called once, outside the loop, so that the flag stored in the first round is still there in
    // the second. Setting it again each round would not clear HowToPlay4 either.
    SeenPages(false);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "second start" : "first start");
        Load(2);
        Tick(30);
        Press(engine::Key::Return);
        WaitUntilComplete();
        Press(engine::Key::Return);
        engine::GameObject& panel = *lf::SettingsMenu::Instance->m_howToPlayMenu.Get();
        if (again) {
            EXPECT_FALSE(panel.ActiveInHierarchy());
            EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
            continue;
        }
        ASSERT_TRUE(panel.ActiveInHierarchy());
        // The stored key counts from 1 and Page() from 0, so HowToPlay4 and page 3 are the same
        // page.
        EXPECT_EQ(lf::PrefManager::GetInt("HowToPlay4"), 1);
        EXPECT_EQ(lf::HowToPlay::Instance->Page(), 3);
        EXPECT_NE(lf::HowToPlay::Instance->m_description->GetText().find("Watch the weather"),
                  std::string::npos);
        // A single Return closes the page and starts the level, with no stepping through the
        // others.
        Press(engine::Key::Return);
        EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    }
}

TEST_F(StoryScreenTest, TheLevelDriverWaitsForThePlayerUnlessItLeavesTheChapterItself) {
    for (const bool leave : {true, false}) {
        SCOPED_TRACE(leave ? "played back" : "a player at the keys");
        SeenPages(true);
        std::string error;
        lf::LevelDriver* driver = lf::StartLevel(Rt(), 5, nullptr, error);
        ASSERT_NE(driver, nullptr) << error;
        // StartLevel loads the level without going through Load, so the screen handle has to be
        // filled by hand.
        m_screen = lf::GameManager::Instance->m_storyCanvas;
        // Set before the first tick, because the driver decides during the ticks whether to leave
        // the chapter or wait.
        driver->m_leaveStory = leave;
        const engine::Handle<lf::LevelDriver> handle = driver;
        Tick(3);
        EXPECT_EQ(handle->Began(), leave);
        EXPECT_EQ(Screen().ActiveSelf(), !leave);
        if (!leave) {
            Press(engine::Key::Return);
            WaitUntilComplete();
            Press(engine::Key::Return);
            // The driver notices that play has started on a tick of its own, so it gets one more
            // before it is asked.
            Tick();
            EXPECT_TRUE(handle->Began());
        }
    }
}

// --skip-story on a fresh store: play at once, with no pages and no chapter over the board; the
// pages are still offered the next time the player comes through the chapter screen.
TEST_F(StoryScreenTest, SkippingTheChapterOnAFreshStoreKeepsThePagesForTheNextChapter) {
    std::string error;
    lf::LevelDriver* driver = lf::StartLevel(Rt(), 1, nullptr, error);
    ASSERT_NE(driver, nullptr) << error;
    driver->m_leaveStory = true;  // as --skip-story asks
    m_screen = lf::GameManager::Instance->m_storyCanvas;
    Tick(3);
    engine::GameObject* pages = lf::SettingsMenu::Instance->m_howToPlayMenu.Get();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_FALSE(pages->ActiveInHierarchy());
    EXPECT_FALSE(Screen().ActiveInHierarchy());
    EXPECT_TRUE(BoardBuilt());
    // Skipping the chapter must leave this flag unset, as it is what makes the next load offer the
    // pages.
    EXPECT_EQ(lf::PrefManager::GetInt("FirstTime"), 0);

    Load(1);
    Tick(30);
    Press(engine::Key::Return);
    WaitUntilComplete();
    Press(engine::Key::Return);
    // Fetched again because the load replaced the scene, and the earlier pointer belonged to the
    // old one.
    pages = lf::SettingsMenu::Instance->m_howToPlayMenu.Get();
    EXPECT_TRUE(pages->ActiveInHierarchy());
    EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
}

// The card is as tall as its chapter: the passage fits, with no more than about a line left
// blank under it, from a short chapter to a long one and in a landscape window too.
TEST_F(StoryScreenTest, TheCardIsSizedToItsChapter) {
    struct Case {
        int m_level;
        int m_width;
        int m_height;
    };
    for (const Case c : {Case{1, 540, 960}, Case{7, 540, 960}, Case{13, 1080, 1920},
                         Case{9, 1600, 900}, Case{15, 540, 960}}) {
        SCOPED_TRACE("level " + std::to_string(c.m_level) + ", " + std::to_string(c.m_width));
        // The window size is set before the load, so the card is laid out for it from the start.
        engine::Screen::SetSize(c.m_width, c.m_height);
        SeenPages(true);
        Load(c.m_level);
        Tap(Centre(Backdrop()));  // the passage whole
        WaitUntilComplete();
        Tick(30);  // the card has popped in
        engine::Text& text = *Typist().m_uiText;
        const engine::UiPlacement place = engine::RectTransform::PlacementOf(text.GetGameObject());
        const engine::Rect box = place.WindowRect();
        const float used = text.LayoutFor(place).m_height;
        const float line = text.Metrics().LineHeight(text.PixelFontSize(place));
        // Guards the checks below: an empty or one-line passage would fit in almost any box and
        // prove little.
        ASSERT_GT(used, line);
        // Half a pixel of slack allows for rounding in the layout.
        EXPECT_LE(used, box.height + 0.5f);
        EXPECT_LE(box.height - used, 1.5f * line);
        // The card ends a margin under the passage.
        const engine::Rect card = Screen()
                                      .GetTransform()
                                      .Find("Card")
                                      ->GetGameObject()
                                      .GetComponent<engine::RectTransform>()
                                      ->WindowRect();
        // Since y grows downward, y plus height is the bottom edge. The card must end below the
        // passage, but by less than three lines, or 60 pixels when a line is 20.
        EXPECT_GT(card.y + card.height, box.y + box.height);
        EXPECT_LT(card.y + card.height - (box.y + box.height), 3.0f * line);
    }
}

// The chapter card's portrait is the caribou you then play, in every chapter, not the family
// member who watches that level.
TEST_F(StoryScreenTest, TheCardShowsTheCaribouYouPlay) {
    for (const int level : {1, 8, 15}) {
        SCOPED_TRACE(level);
        SeenPages(true);
        Load(level);
        engine::Transform* portrait =
            Screen().GetTransform().Find("Card")->Find("Badge")->Find("Caribou");
        ASSERT_NE(portrait, nullptr);
        // Taken while the chapter is up, to be compared once play has begun and the card is gone.
        const engine::SpritePtr shown =
            portrait->GetGameObject().GetComponent<engine::Image>()->GetSprite();
        ASSERT_NE(shown, nullptr);
        Press(engine::Key::Return);
        WaitUntilComplete();
        Press(engine::Key::Return);
        ASSERT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
        const lf::CaribouLook* look = nullptr;
        // The caribou need not be there on the first frame of play, so the search repeats for up
        // to 600 ticks and stops as soon as one is found.
        for (int i = 0; i < 600 && look == nullptr; ++i) {
            Tick();
            look = Rt().FindObjectOfType<lf::CaribouLook>();
        }
        ASSERT_NE(look, nullptr);
        // Compares the art's path rather than the sprite pointers, so two sprite objects made from
        // the same art still match.
        EXPECT_EQ(shown->m_path, look->m_waiting->m_path);
    }
}

// The walls' icy faces show in play, not through the chapter card's wash.
TEST_F(StoryScreenTest, TheWallFacesWaitUntilTheChapterIsRead) {
    SeenPages(true);
    Load(4);
    const lf::FieldEdges* edges = Rt().FindObjectOfType<lf::FieldEdges>();
    ASSERT_NE(edges, nullptr);
    // Emits the edges into a fresh list each time, so the count covers this call alone and can be
    // compared before and after the chapter.
    const auto drawn = [edges] {
        engine::DrawList list;
        edges->Emit(list, *engine::Camera::Main());
        return list.m_commands.size();
    };
    EXPECT_EQ(drawn(), 0u);
    Press(engine::Key::Return);
    WaitUntilComplete();
    Press(engine::Key::Return);
    ASSERT_EQ(lf::GameManager::CurrentState(), GameState::GAME);
    EXPECT_GT(drawn(), 0u);
}

// Before a move is made, the chapter's back button, Escape, gamepad B or Back return to the level
// list the chapter was chosen from.
TEST_F(StoryScreenTest, BackFromTheChapterReturnsToTheLevelList) {
    struct Case {
        const char* m_name;
        // Each way back is kept as an action, so all four run through the same load and the same
        // checks.
        std::function<void()> m_back;
    };
    const Case cases[] = {
        {"Escape", [this] { Press(engine::Key::Escape); }},
        {"gamepad B", [this] { PressPad(engine::GamepadButton::B); }},
        {"gamepad Back", [this] { PressPad(engine::GamepadButton::Back); }},
        {"the back button",
         [this] {
             engine::Transform* back = Screen().GetTransform().Find("Card")->Find("Back");
             // A fatal check inside a lambda leaves only the lambda. The test goes on, and the
             // scene name check after the call then stops it.
             ASSERT_NE(back, nullptr);
             Tap(Centre(back->GetGameObject()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        SeenPages(true);
        Load(2);
        // A short wait, with no wait for completion, so going back is tried without first
        // finishing the chapter.
        Tick(20);
        c.m_back();
        Tick(2);
        ASSERT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
        // Found only while shown.
        EXPECT_NE(Rt().FindByName("LevelSelect"), nullptr);
        // The menu must open on the level list alone, with the title panel hidden.
        EXPECT_EQ(Rt().FindByName("MainPanel"), nullptr);
        EXPECT_EQ(lf::GameManager::CurrentState(), GameState::NOTSTARTED);
    }
    // The next time the menu opens, it opens on the title again.
    lf::LevelManager::EnterMenuScene(false);
    Tick(2);
    EXPECT_NE(Rt().FindByName("MainPanel"), nullptr);
    EXPECT_EQ(Rt().FindByName("LevelSelect"), nullptr);
}

}  // namespace

namespace {

// The finished chapter's Continue button breathes to draw the eye, and holds still for a player
// who asked for calm motion.
TEST_F(StoryScreenTest, TheContinueButtonBreathesUnlessMotionIsCalm) {
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm);
        SeenPages(true);
        // Set before the load, so the button is under the chosen setting from its first frame.
        lf::PlayOptions::SetMotionReduced(calm);
        Load(3);
        Tap(Centre(Backdrop()));
        WaitUntilComplete();
        ASSERT_TRUE(Continue().ActiveSelf());
        const engine::Transform& t = Continue().GetTransform();
        Tick();
        // The scale one tick after the button is seen active is the reference for the frames that
        // follow.
        const float first = t.LocalScale().x;
        bool moved = false;
        for (int i = 0; i < 30; ++i) {
            Tick();
            // Remembers a change in any of the 30 frames. Comparing only the last one could miss a
            // swing that had just come back to where it began.
            moved = moved || t.LocalScale().x != first;
        }
        EXPECT_EQ(moved, !calm);
    }
}

}  // namespace

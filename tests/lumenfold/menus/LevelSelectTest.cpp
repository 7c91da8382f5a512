/*
 * Drives the level list through the real menu in its story and science modes, covering locks,
 * labels, seals, stars, scrolling, keyboard focus and the change to the game scene. Progress is
 * kept as integers in PlayerPrefs under keys starting with LF_, and the list takes it up when it
 * is opened, so tests write the keys first and then call OpenList or go back and press Play or
 * Science again. Level objects are numbered from 1 to 15, while the story table counts from 0. The
 * current level, the shop request and the story table are static and shared beyond a single menu.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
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
    // Loads the menu anew and opens the list from the title, so keys stored before this call are
    // seen by the rows. The flag chooses which title button is pressed, and so the mode the list
    // starts in.
    void OpenList(bool science_ = false) {
        LoadMenu();
        Press("MainPanel", science_ ? "Science" : "Play");
    }
    lf::Level& LevelAt(int number_) {
        return *Find("Content", "Level" + std::to_string(number_))->GetComponent<lf::Level>();
    }
    std::string Label(int number_) { return LevelAt(number_).m_text.Get()->GetText(); }
    // The lock picture and the button's usable state are separate, so tests check both: a row
    // could show a lock and still react to a press.
    bool Locked(int number_) { return LevelAt(number_).m_lockImage.Get()->ActiveSelf(); }
    bool Usable(int number_) {
        return LevelAt(number_).GetGameObject().GetComponent<engine::Button>()->IsInteractable();
    }
    lf::LevelSelect& Select() {
        return *Find("MenuCanvas", "LevelSelect")->GetComponent<lf::LevelSelect>();
    }
    bool Sealed(int number_) { return Shown("Level" + std::to_string(number_), "Won"); }
    engine::Rect WindowRectOf(const std::string& parent_, const std::string& name_) {
        return Find(parent_, name_)->GetComponent<engine::RectTransform>()->WindowRect();
    }
    // A pointer put down at a window point (y from the top), moved by dy_ pixels and let go.
    void Drag(engine::Vec2 window_, float dy_) {
        const float height = static_cast<float>(engine::Screen::Height());
        const auto queue = [height](engine::InputEvent::Type type_, engine::Vec2 at_) {
            engine::InputEvent e;
            e.m_type = type_;
            // Callers give y from the top, but input counts from the bottom. In a window 960 high,
            // a point at y 300 is queued at 660.
            e.m_position = {at_.x, height - at_.y};
            engine::Input::Queue(e);
        };
        queue(engine::InputEvent::Type::PointerDown, window_);
        Tick();
        // The move is spread over ten frames so that it arrives as a drag and not as one jump.
        // With dy_ at -800 the pointer goes 80 pixels up in each frame.
        for (int step = 1; step <= 10; ++step) {
            queue(engine::InputEvent::Type::PointerMove,
                  {window_.x, window_.y + dy_ * static_cast<float>(step) / 10.0f});
            Tick();
        }
        queue(engine::InputEvent::Type::PointerUp, {window_.x, window_.y + dy_});
        Tick();
    }
};

// The index counts from 0, so chapter n has Title(n - 1). The at() call throws for an index beyond
// the table.
std::string Title(int index_) {
    return lf::StoryManager::Chapters().at(static_cast<size_t>(index_)).m_title;
}

TEST_F(LevelSelectTest, FreshInstallOpensOnlyTheFirstChapterInBothModes) {
    OpenList();
    // The test wrote nothing to the store, so this key was set by the menu itself by the time the
    // list was open.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_level1"), 1);
    // A story table with an empty title would leave the label check below with nothing to prove.
    ASSERT_FALSE(Title(0).empty());
    EXPECT_EQ(Label(1), "Chapter 1:\n" + Title(0));
    EXPECT_FALSE(Locked(1));
    EXPECT_TRUE(Usable(1));
    // Story mode comes first because the list was opened with Play. A single press on Mode then
    // switches it for the second round.
    for (const bool science : {false, true}) {
        if (science) {
            Press("LevelSelect", "Mode");
        }
        // Starts at 2 because chapter 1 is open in story mode.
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
    // The rows take their titles when the list opens, so it is closed and opened again. Two
    // entries are left in the table: chapter 2 still finds index 1, but chapter 3 would need index
    // 2 and shows its number alone.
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
    // Chapter 1 is open in the story, but science mode goes by the article's own key, which isn't
    // stored yet, so the same row is empty and locked.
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
    // Articles are indexed by the row number itself, unlike the story table, so row 1 needs an
    // entry at index 1 and the table must hold at least two.
    ASSERT_GT(lf::ScienceManager::Articles().size(), 1u);
    EXPECT_EQ(Label(1), "Science 1:\n" + lf::ScienceManager::Articles()[1].m_title);
    EXPECT_FALSE(Locked(1));
    int opened = 0;
    // Replaces the action for opening an article with one that records the number. It holds a
    // reference to a local, so it is good only while this test runs.
    Select().m_openArticle = [&opened](int level_) { opened = level_; };
    // An arbitrary marker: pressing an article must leave the current level alone, which is
    // checked after the press.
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
        // Every row gets its own x and the same wrong y before the list opens. Opening it must put
        // y right and leave x as it was.
        rect->m_anchoredPosition = {12.0f * static_cast<float>(n), 999.0f};
    }
    Press("MainPanel", "Play");
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        const engine::Vec2 at =
            LevelAt(n).GetGameObject().GetComponent<engine::RectTransform>()->m_anchoredPosition;
        // Row n stands n - 1 steps from the start. With a start of -100 and a spacing of -150, for
        // example, row 3 would be at -100 - 2 * 150 = -400.
        EXPECT_FLOAT_EQ(
            at.y, select.m_startingPosition.y + select.m_itemSpacingY * static_cast<float>(n - 1));
        EXPECT_FLOAT_EQ(at.x, 12.0f * static_cast<float>(n));
    }
}

TEST_F(LevelSelectTest, ChoosingALevelFadesIntoItsGameScene) {
    engine::PlayerPrefs::SetInt("LF_level3", 1);
    OpenList();
    Press("Content", "Level3");
    // The level is chosen at once, while the scene stays the menu until the fade is over.
    EXPECT_EQ(lf::Globals::CurrentLevel, 3);
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
    Tick(70);  // a one-second fade, then the load
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_GameScene");
    EXPECT_EQ(lf::Globals::CurrentLevel, 3);
}

TEST_F(LevelSelectTest, UnlockAllOpensEveryChapter) {
    OpenList();
    // Called with the list already open, so the rows must refresh where they are, without being
    // closed and opened again.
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
    // No arrow is pressed first, so no highlight has been moved onto Play. Return has to reach it
    // all the same.
    PressKey(engine::Key::Return);
    EXPECT_TRUE(Shown("MenuCanvas", "LevelSelect"));
    EXPECT_FALSE(Shown("MenuCanvas", "MainPanel"));
}

TEST_F(LevelSelectTest, SceneChanges) {
    LoadMenu();
    lf::LevelManager::EnterGameScene();
    Tick();
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_GameScene");
    // The argument asks for the shop. The request waits in a static flag until the menu has
    // loaded, and the load must clear it, or the next visit to the menu would open the shop too.
    lf::LevelManager::EnterMenuScene(true);
    EXPECT_TRUE(lf::SetShop::StartShop);
    Tick(2);
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
    EXPECT_FALSE(lf::SetShop::StartShop) << "the request lasts one load";
    EXPECT_TRUE(Shown("MenuCanvas", "ShopPanel"));
    EXPECT_FALSE(Shown("MenuCanvas", "MainPanel"));
}

}  // namespace

// What a win leaves in the store marks the chapter: the win panel's record, or the next
// chapter's unlock alone in a store from before the record.
TEST_F(LevelSelectTest, WonChaptersWearTheSealInStoryModeOnly) {
    struct Case {
        // Key names without their prefix, separated by single spaces. The loop below stores each
        // of them as 1.
        const char* m_keys;
        int m_chapter;
        bool m_sealed;
    };
    // Chapter n counts as won by its own won key or by the unlock of chapter n + 1. With level2
    // and level3 stored, chapter 2 is won and chapter 3 is merely open. The last chapter needs
    // level16, for which the list has no row.
    const Case cases[] = {
        {"won1", 1, true},
        {"level2 level3", 2, true},   // the unlock winning chapter 2 wrote
        {"level2 level3", 3, false},  // open, not yet won
        {"level2", 5, false},         // locked
        {"level15 level16", 15, true},
        {"level15", 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_keys);
        // The cases share one store, so keys from the case before would otherwise seal chapters in
        // this one.
        engine::PlayerPrefs::DeleteAll();
        std::string keys = c.m_keys;
        for (size_t at = 0; at < keys.size();) {
            // When no space is left, find returns the largest possible value and min brings it
            // back to the length. For "level2 level3" the first key ends at 6 and the second runs
            // from 7 to 13, then at becomes 14 and the loop ends.
            const size_t end = std::min(keys.find(' ', at), keys.size());
            engine::PlayerPrefs::SetInt("LF_" + keys.substr(at, end - at), 1);
            at = end + 1;
        }
        OpenList();
        EXPECT_EQ(Sealed(c.m_chapter), c.m_sealed);
        Press("LevelSelect", "Mode");
        EXPECT_FALSE(Sealed(c.m_chapter)) << "the science list marks articles, not wins";
        // A second press returns to the story, and the seal must come back as it was before the
        // switch.
        Press("LevelSelect", "Mode");
        EXPECT_EQ(Sealed(c.m_chapter), c.m_sealed);
    }
}

// Under its seal a won chapter shows the most stars it was won with.
TEST_F(LevelSelectTest, WonChaptersShowTheirBestStars) {
    struct Case {
        int m_stars;  // stored; 0 for a win from before stars were kept
        bool m_shown;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{0, false}}) {
        SCOPED_TRACE(c.m_stars);
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetInt("LF_won1", 1);
        // The unlock that winning chapter 1 leaves. It also makes chapter 2 open but not won,
        // which the last check in the loop relies on.
        engine::PlayerPrefs::SetInt("LF_level2", 1);
        // For 0 the key is left out altogether, which is how a store without stars looks, rather
        // than holding a zero.
        if (c.m_stars > 0) {
            engine::PlayerPrefs::SetInt("LF_stars1", c.m_stars);
        }
        OpenList();
        const lf::Level& level = LevelAt(1);
        ASSERT_TRUE(Sealed(1));
        EXPECT_EQ(level.m_starsRow.Get()->ActiveInHierarchy(), c.m_shown);
        // A star counts as lit when its colour equals the row's own lit colour. All three pictures
        // exist whatever the score, so two stars mean two lit and one unlit.
        int lit = 0;
        for (const auto& star : level.m_starImages) {
            lit += star.Get()->m_color == level.m_starOn ? 1 : 0;
        }
        EXPECT_EQ(lit, c.m_stars);
        EXPECT_EQ(level.m_starImages.size(), 3u);
        EXPECT_FALSE(LevelAt(2).m_starsRow.Get()->ActiveInHierarchy()) << "open, not won";
    }
}

TEST_F(LevelSelectTest, DraggingALockedChapterScrollsTheList) {
    OpenList();  // a fresh store: every chapter from the second on is locked
    ASSERT_FALSE(Usable(6));
    engine::ScrollRect& list = *Find("LevelSelect", "List")->GetComponent<engine::ScrollRect>();
    // 1 is the top of the list and smaller values lie further down. The list must start at the top
    // for the drags below to mean anything.
    ASSERT_FLOAT_EQ(list.GetNormalizedPosition(), 1.0f);
    const engine::Rect locked = WindowRectOf("Content", "Level6");
    // Starts in the middle of a locked row and moves up, which scrolls towards later chapters. A
    // row that kept the pointer to itself would leave the position at 1.
    Drag({locked.x + locked.width * 0.5f, locked.y + locked.height * 0.5f}, -800.0f);
    EXPECT_LT(list.GetNormalizedPosition(), 0.9f);
    // Starts from the same window point, although row 6 has scrolled away from it. Moving 2000
    // pixels down is more than the 800 moved up, so the list comes to rest against its top at
    // exactly 1.
    Drag({locked.x + locked.width * 0.5f, locked.y + locked.height * 0.5f}, 2000.0f);
    EXPECT_FLOAT_EQ(list.GetNormalizedPosition(), 1.0f);
}

TEST_F(LevelSelectTest, TheArrowsWalkOnToTheLockedChaptersWithoutOpeningThem) {
    OpenList();
    engine::ScrollRect& list = *Find("LevelSelect", "List")->GetComponent<engine::ScrollRect>();
    PressKey(engine::Key::Down);  // shows the highlight
    // Twenty presses are more than the fifteen chapters, so the walk runs into the end of the list
    // and has to stay there.
    for (int i = 0; i < 20; ++i) {
        PressKey(engine::Key::Down);
    }
    // The walk ends on the row for a shared level's code, under the last chapter.
    EXPECT_EQ(engine::UiNavigation::Focused(),
              Find("Content", "EnterCode")->GetComponent<engine::Button>());
    PressKey(engine::Key::Up);
    // Chapter 15 is locked in this fresh store and still takes the focus, so the arrows don't skip
    // rows that can't be used.
    EXPECT_EQ(engine::UiNavigation::Focused(),
              LevelAt(15).GetGameObject().GetComponent<engine::Button>());
    // The drag isn't used here: moving the focus alone has to scroll the list, down to nearly its
    // bottom.
    EXPECT_LT(list.GetNormalizedPosition(), 0.05f);
    const engine::Rect last = WindowRectOf("Content", "Level15");
    const engine::Rect view = WindowRectOf("LevelSelect", "List");
    // Both rects count y from the top, so the row's upper edge may not be above the list's. Its
    // lower edge gets half a pixel of tolerance.
    EXPECT_GE(last.y, view.y) << "the last chapter is in view";
    EXPECT_LE(last.y + last.height, view.y + view.height + 0.5f);
    PressKey(engine::Key::Return);
    // As many frames as the test of choosing a level allows for its fade, so a level started by
    // mistake would be on screen by now.
    Tick(70);
    EXPECT_EQ(Rt().ActiveSceneName(), "LF_MainMenu");
    EXPECT_TRUE(Shown("MenuCanvas", "LevelSelect"));
}

// Every chapter and article open and won: each label keeps to two lines inside its button,
// clear of the badge on its left and of the seal or lock on its right.
TEST_F(LevelSelectTest, LabelsFitTwoLinesInsideTheirButtonInEveryWindowShape) {
    // Goes one past the fifteen rows, because the unlock of chapter 16 is what marks chapter 15 as
    // won.
    for (int n = 1; n <= 16; ++n) {
        engine::PlayerPrefs::SetInt("LF_level" + std::to_string(n), 1);
        engine::PlayerPrefs::SetInt("LF_science" + std::to_string(n), 1);
    }
    const engine::Vec2 sizes[] = {{540, 960}, {1080, 1920}, {1600, 900}};
    for (const engine::Vec2 size : sizes) {
        // The size is set before the menu is loaded and the list opened, so everything measured
        // below was laid out for this window.
        engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        OpenList();
        for (const bool science : {false, true}) {
            if (science) {
                Press("LevelSelect", "Mode");
            }
            for (int n = 1; n <= 15; ++n) {
                SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " science " << science
                                                << " chapter " << n);
                const std::string level = "Level" + std::to_string(n);
                engine::Text& label = *LevelAt(n).m_text.Get();
                // An empty label would pass every size check below.
                ASSERT_FALSE(label.GetText().empty());
                const engine::UiPlacement place =
                    engine::RectTransform::PlacementOf(label.GetGameObject());
                const engine::TextLayout& layout = label.LayoutFor(place);
                EXPECT_LE(layout.m_lineCount, 2) << label.GetText();
                const engine::Rect text = place.WindowRect();
                EXPECT_LE(layout.m_width, text.width + 0.5f) << label.GetText();
                EXPECT_LE(layout.m_height, text.height + 0.5f) << label.GetText();
                const engine::Rect button = WindowRectOf("Content", level);
                const engine::Rect badge = WindowRectOf(level, "Badge");
                // The margin is ten layout units turned into window pixels, because the rects are
                // in pixels. At a scale of 0.5 it is 5 pixels.
                const float pad = 10.0f * place.PixelScale();
                EXPECT_GE(text.x, badge.x + badge.width + pad);
                EXPECT_GE(text.y, button.y + pad);
                EXPECT_LE(text.y + text.height + pad, button.y + button.height);
                // Both marks are measured wherever the row has them, without asking whether they
                // are showing, so the text keeps clear of the place of either one.
                for (const char* mark : {"Won", "Lock"}) {
                    if (Find(level, mark) != nullptr) {
                        const engine::Rect r = WindowRectOf(level, mark);
                        EXPECT_LE(text.x + text.width + pad, r.x) << mark;
                        EXPECT_LE(r.x + r.width + pad, button.x + button.width) << mark;
                    }
                }
            }
        }
    }
}

/*
 * Checks the texts the scenes draw: the shipped texts.toml must hold the listed keys, a missing
 * key must fall back to its own name, and Fill must replace named fields in braces. The first test
 * reads the file directly as a DataFile and compares it with what GameTexts returns. Captured log
 * output serves as evidence in both directions, empty for good data and a single line for a
 * missing key.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "lumenfold/config/GameTexts.h"
#include "support/GameFixture.h"

namespace {

// Every key the play HUD, the menu and the settings panels read.
const char* const kUsedKeys[] = {
    "hud.pause_title",
    "hud.win_line",
    "hud.lose_title",
    "hud.lose_line",
    "hud.ending_title",
    "hud.ending_line",
    "menu.title",
    "menu.tagline",
    "menu.play",
    "menu.endless",
    "menu.science",
    "menu.shop",
    "menu.scores",
    "menu.settings",
    "menu.links",
    "menu.story_title",
    "menu.science_title",
    "menu.quit_title",
    "menu.quit_line",
    "menu.quit_yes",
    "menu.quit_no",
    "menu.chapter",
    "menu.chapter_titled",
    "menu.level",
    "menu.science_entry",
    "menu.page_count",
    "menu.cost",
    "menu.endless_title",
    "settings.pause_title",
    "settings.resume",
    "settings.restart",
    "settings.how_to_play",
    "settings.menu",
    "settings.settings_title",
    "settings.sound_line",
    "settings.credits",
    "settings.credits_title",
    "settings.links",
    "settings.links_title",
    "settings.rate",
    "settings.follow_people",
    "settings.follow_bird",
    "settings.follow_site",
    "settings.clear",
    "settings.clear_title",
    "settings.clear_line",
    "settings.clear_yes",
    "settings.clear_no",
    "credits.game",
    "credits.art",
    "credits.sound",
    "credits.font",
    "credits.libraries",
    "credits.words",
    "credits.freetype",
    "credits.licences",
    "credits.thanks",
};

using GameTextsTest = testsupport::EngineTest;

TEST_F(GameTextsTest, ShippedTextsLoadAndHoldEveryKeyTheScenesUse) {
    // Capture starts before the load, so that a parse complaint is there to print if the load
    // fails and to be found by the last check.
    engine::SetLogCapture(true);
    const std::optional<engine::DataFile> file =
        engine::DataFile::Load(engine::DataPath("texts.toml"));
    // Must stop the test on failure, because the optional is dereferenced below.
    ASSERT_TRUE(file.has_value()) << engine::CapturedLog();
    for (const char* key : kUsedKeys) {
        SCOPED_TRACE(key);
        // With "" as the default, an absent key and a key with an empty text both fail here.
        EXPECT_NE(file->GetString(key, ""), "");
        EXPECT_EQ(lf::GameTexts::Get(key), file->GetString(key, ""));
    }
    EXPECT_NE(file->GetString("credits.font", "").find("Open Font License"), std::string::npos);
    EXPECT_EQ(engine::CapturedLog(), "");
}

TEST_F(GameTextsTest, MissingTextShowsItsKeyAndIsReportedOnce) {
    engine::SetLogCapture(true);
    EXPECT_EQ(lf::GameTexts::Get("hud.no_such_text"), "hud.no_such_text");
    EXPECT_EQ(lf::GameTexts::Get("hud.no_such_text"), "hud.no_such_text");
    const std::string log(engine::CapturedLog());
    EXPECT_NE(log.find("texts.toml: no text \"hud.no_such_text\""), std::string::npos) << log;
    // The first newline being the last character means exactly one line was logged for the two
    // calls. An empty log would also pass, as npos equals size() - 1 when the size is 0, so the
    // check above has to come first.
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
}

// The lists, the shop and the how-to-play pages fill their numbers and titles in this way.
TEST_F(GameTextsTest, FillPutsEachValueWhereItsFieldIs) {
    struct Case {
        const char* m_key;
        std::string m_number, m_title;
        std::string m_shown;
    };
    const Case cases[] = {
        {"menu.chapter", "3", "", "Chapter 3"},
        {"menu.chapter_titled", "12", "The Thaw", "Chapter 12:\nThe Thaw"},
        // A value that looks like a field is shown as it is, not filled again.
        {"menu.chapter_titled", "{title}", "x", "Chapter {title}:\nx"},
        {"menu.science_entry", "4", "", "Science 4:\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_shown);
        // Both values go in for each case, even where the text has no place for one:
        // "menu.chapter" ignores the title and gives "Chapter 3". An empty title still fills its
        // field, which leaves "Science 4:" with a bare line break.
        EXPECT_EQ(lf::GameTexts::Fill(c.m_key, {{"number", c.m_number}, {"title", c.m_title}}),
                  c.m_shown);
    }
    EXPECT_EQ(lf::GameTexts::Fill("menu.page_count", {{"page", "2"}, {"pages", "6"}}), "2 of 6");
    // With no values given, the field stays in its braces, so a forgotten value shows on screen
    // instead of vanishing.
    EXPECT_EQ(lf::GameTexts::Fill("menu.cost", {}), "Cost: {cost}") << "a field left unfilled";
}

}  // namespace

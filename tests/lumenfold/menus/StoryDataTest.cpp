/*
 * Checks the game's written content against the data it is played from: story chapters,
 * how-to-play pages and the weather each level brings. Chapters come from StoryManager, read from
 * a file or copied from a scene object; level records come from LevelData, weather names from
 * HudView, and the pages from the panel the scene code builds. Story levels count from 1 and level
 * 0 is the endless board, while chapters are indexed from 0, so level n belongs to chapter n - 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/menus/HowToPlay.h"
#include "lumenfold/menus/StoryManager.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/LevelData.h"
#include "scenes/HowToPlayPanel.h"
#include "support/GameFixture.h"

namespace {

using lf::StoryManager;

class StoryDataTest : public testsupport::EngineTest {
protected:
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before its path is returned. Each call overwrites the same file, so a test can hold one
    // story at a time.
    std::string Write(const std::string& text_) {
        const std::string path = TempPath() + "/story.toml";
        std::ofstream(path) << text_;
        return path;
    }
};

// Counts runs of characters between white space: "snow-white" is one word, and a dash standing
// alone is one too.
int Words(const std::string& text_) {
    std::istringstream in(text_);
    int n = 0;
    for (std::string word; in >> word;) {
        ++n;
    }
    return n;
}

TEST_F(StoryDataTest, EveryStoryLevelHasAPlainChapterOfFiftyToOneHundredTwentyWords) {
    const auto& chapters = StoryManager::Chapters();
    ASSERT_EQ(chapters.size(), 15u);
    int named = 0;
    for (size_t i = 0; i < chapters.size(); ++i) {
        SCOPED_TRACE("chapter " + std::to_string(i + 1));
        EXPECT_FALSE(chapters[i].m_title.empty());
        std::string text = chapters[i].m_infoText;
        // Has to come before the loop below, which removes the placeholders. A chapter adds 1
        // however often it uses one.
        named += text.find("<NAME>") != std::string::npos ? 1 : 0;
        // Puts a one-word name in for each placeholder, whose length is 6, so the word count is
        // that of the told text and the '<' check sees only other tags. The loop ends because
        // "Lumi" brings in no new placeholder.
        for (size_t at; (at = text.find("<NAME>")) != std::string::npos;) {
            text.replace(at, 6, "Lumi");
        }
        // The typist hides the untyped rest with a tag; tags of its own would break it.
        EXPECT_EQ(text.find('<'), std::string::npos);
        EXPECT_GE(Words(text), 50);
        EXPECT_LE(Words(text), 120);
    }
    EXPECT_GT(named, 0);
    EXPECT_FALSE(StoryManager::UnnamedCaribou().empty());
}

TEST_F(StoryDataTest, TheSceneCopyOutlivesItsManagerAndALaterOneReplacesIt) {
    engine::GameObject& first = Rt().CreateObject("first");
    first.AddComponent<StoryManager>();
    EXPECT_EQ(StoryManager::GetLevelTitle(0), "");  // added after its Awake: nothing copied

    engine::GameObject& second = Rt().CreateObject("second");
    // An inactive object puts off Awake, which leaves time to fill m_levels before the static copy
    // is taken from it.
    second.SetActive(false);
    auto& b = *second.AddComponent<StoryManager>();
    b.m_levels = {{"One", "first text"}, {"Two", "second text"}};
    second.SetActive(true);  // Awake now
    // With the component gone after the Tick, the texts below can come only from the static copy.
    Rt().Destroy(second);
    Tick();
    EXPECT_EQ(StoryManager::GetLevelTitle(1), "Two");
    EXPECT_EQ(StoryManager::GetLevelText(0), "first text");
    // With two levels the valid indices are 0 and 1; 2 and -1 lie outside and give an empty
    // string.
    EXPECT_EQ(StoryManager::GetLevelTitle(2), "");
    EXPECT_EQ(StoryManager::GetLevelText(-1), "");

    engine::GameObject& third = Rt().CreateObject("third");
    third.SetActive(false);
    third.AddComponent<StoryManager>()->m_levels = {{"Only", "text"}};
    third.SetActive(true);
    // There were two levels before, so a size of 1 shows that the copy is replaced whole and not
    // added to.
    EXPECT_EQ(StoryManager::m_staticLevels.size(), 1u);
    EXPECT_EQ(StoryManager::GetLevelTitle(0), "Only");
}

TEST_F(StoryDataTest, AShortOrIncompleteStoryIsReportedAndStillRead) {
    struct Case {
        const char* m_text;
        size_t m_chapters;
        const char* m_log;
    };
    // The stories fail at different depths: too few chapters, a chapter without its text, and a
    // file that does not parse. The first two still give their one chapter; the last gives none,
    // and its message carries the line number.
    const Case cases[] = {
        {"[[chapter]]\ntitle = \"A\"\ntext = \"a\"\n", 1, "1 chapters for 15 story levels"},
        {"[[chapter]]\ntitle = \"A\"\n", 1, "chapter 1 needs a title and a text"},
        {"[[chapter]\n", 0, ":1: table header: expected ']'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_text);
        engine::SetLogCapture(true);
        const auto chapters = StoryManager::ReadChapters(Write(c.m_text));
        EXPECT_EQ(chapters.size(), c.m_chapters);
        EXPECT_NE(std::string(engine::CapturedLog()).find(c.m_log), std::string::npos)
            << engine::CapturedLog();
        // The checks above are EXPECTs, so a failing case still gets here and does not leave the
        // capture on for later tests.
        engine::SetLogCapture(false);
    }
}

TEST_F(StoryDataTest, EveryHowToPlayPageHasItsPictureAndTheStartingPagesLeaveOnePerUnlockingLevel) {
    engine::GameObject& canvas = Rt().CreateObject("canvas");
    const scenes::HowToPlayPanel panel = scenes::BuildHowToPlayPanel(Rt(), canvas);
    ASSERT_EQ(panel.m_howToPlay->m_images.size(), 6u);
    for (const auto& page : panel.m_howToPlay->m_images) {
        // An ASSERT, because the next lines read through the pointer.
        ASSERT_TRUE(page.m_image != nullptr);
        EXPECT_TRUE(std::filesystem::exists(engine::AssetPath(page.m_image->m_path)))
            << page.m_image->m_path;
        EXPECT_FALSE(page.m_description.empty());
    }
    // The starting pages plus the pages the levels unlock reach every page, none past the last.
    int highest = 0;
    for (int level = 1; level <= 15; ++level) {
        highest = std::max(highest, lf::LevelData::LoadLevelInfo(level).m_howToPlayUnlock);
    }
    // An unlock value counts pages past the starting ones, so the highest value matters and not
    // the sum over levels. With 2 starting pages and a highest unlock of 4, for example, 6 pages
    // are reached.
    EXPECT_EQ(scenes::HowToPlayStartingPages() + highest, lf::Globals::HowToPlayCount);
}

// A weather has one name: each chapter calls the weathers its level brings what the counter
// does, names no wet weather or avalanche that never comes, and says how often a weather that
// comes back does; the weather page names each kind any level brings the same way.
TEST_F(StoryDataTest, EachChapterNamesItsLevelsWeatherAsTheCounterDoes) {
    auto lower = [](std::string text_) {
        // std::tolower is defined only for values an unsigned char can hold, so a negative char
        // from non-ASCII text must be converted first.
        std::transform(text_.begin(), text_.end(), text_.begin(),
                       [](unsigned char c_) { return static_cast<char>(std::tolower(c_)); });
        return text_;
    };
    // Whole words only, a plural included: "rainbow" is no rain.
    auto names = [&lower](const std::string& text_, const std::string& name_) {
        // Each word is lowered and stripped of everything but letters, so "Rain," and "rains!"
        // both match "Rain". A name of two words could never match, since the text is split at
        // white space.
        const std::string word = lower(name_);
        std::istringstream in(lower(text_));
        for (std::string w; in >> w;) {
            w.erase(std::remove_if(w.begin(), w.end(),
                                   [](unsigned char c_) { return !std::isalpha(c_); }),
                    w.end());
            if (w == word || w == word + "s") {
                return true;
            }
        }
        return false;
    };
    using lf::Weather;
    std::set<Weather> anywhere;
    const auto& chapters = StoryManager::Chapters();
    ASSERT_EQ(chapters.size(), 15u);
    for (int level = 0; level <= 15; ++level) {
        const lf::LevelInformation& record = lf::LevelData::LoadLevelInfo(level);
        std::set<Weather> comes;
        // The chance decides what falls: 0 gives only snow, 1 only wet weather, and 0.5 both.
        // m_slushRain puts slush in place of rain, so one level never has the two together.
        if (record.m_allowRain) {
            if (record.m_rainChance < 1.0f) {
                comes.insert(Weather::Snow);
            }
            if (record.m_rainChance > 0.0f) {
                comes.insert(record.m_slushRain ? Weather::Slush : Weather::Rain);
            }
        }
        if (record.m_seed != 0) {
            comes.insert(Weather::Avalanche);
        }
        // Gathered before level 0 is skipped, so weather that only the endless board brings still
        // has to be on the weather page.
        anywhere.insert(comes.begin(), comes.end());
        if (level == 0) {
            continue;  // the endless board tells no chapter
        }
        SCOPED_TRACE("chapter " + std::to_string(level));
        const lf::LevelStory& chapter = chapters[static_cast<size_t>(level - 1)];
        const std::string told = chapter.m_title + " " + chapter.m_infoText;
        for (Weather weather : {Weather::Snow, Weather::Slush, Weather::Rain, Weather::Avalanche}) {
            const std::string& name = lf::HudView::WeatherName(weather);
            ASSERT_FALSE(name.empty());
            if (comes.count(weather) != 0) {
                EXPECT_TRUE(names(told, name)) << "no \"" << name << "\"";
            } else if (weather != Weather::Snow) {  // snow lies everywhere, falling or not
                EXPECT_FALSE(names(told, name)) << "\"" << name << "\" never comes";
            }
        }
        // Weather that comes back within the level's launches says how often.
        if (record.m_allowRain && record.m_rain < record.m_moves) {
            const std::string often = record.m_rain == 1   ? "every launch"
                                      : record.m_rain == 2 ? "every second launch"
                                                           : "every few launches";
            EXPECT_NE(lower(told).find(often), std::string::npos) << "no \"" << often << "\"";
        }
    }

    engine::GameObject& canvas = Rt().CreateObject("canvas");
    const scenes::HowToPlayPanel panel = scenes::BuildHowToPlayPanel(Rt(), canvas);
    const auto& pages = panel.m_howToPlay->m_images;
    // Found by its picture and not by position, so the pages may change order.
    const auto page = std::find_if(pages.begin(), pages.end(), [](const auto& page_) {
        return page_.m_image->m_path == "art/howtoplay/weather.svg";
    });
    ASSERT_NE(page, pages.end());
    for (Weather weather : {Weather::Snow, Weather::Rain, Weather::Slush}) {
        const std::string& name = lf::HudView::WeatherName(weather);
        // Comparing the two answers checks both ways at once: a weather some level brings must be
        // named, and one that no level brings must not be.
        EXPECT_EQ(names(page->m_description, name), anywhere.count(weather) != 0)
            << "\"" << name << "\"";
    }
}

}  // namespace

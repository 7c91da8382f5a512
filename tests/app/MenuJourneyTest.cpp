#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/sdl/ImageFile.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/replay/LaunchRecord.h"
#include "lumenfold/share/ShareCode.h"
#include "scenes/Scenes.h"
#include "support/GameFixture.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using testsupport::GameRun;
using testsupport::RunGame;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Where the player would tap on the screen (origin at the bottom left) for a control, found
// by its parent's and its own name in the scene the game builds.
engine::Vec2 TapPoint(const engine::Runtime& runtime_, const std::string& parent_,
                      const std::string& name_) {
    // The first object that matches wins. Names such as Back or Menu may occur more than once, so
    // the parent's name narrows the search; an empty parent accepts any object with the right
    // name.
    for (const auto& object : runtime_.Objects()) {
        if (!object || object->Name() != name_) {
            continue;
        }
        const engine::Transform* parent = object->GetTransform().Parent();
        if (!parent_.empty() && (parent == nullptr || parent->GetGameObject().Name() != parent_)) {
            continue;
        }
        const engine::Rect r = engine::RectTransform::PlacementOf(*object).WindowRect();
        // The window rectangle is measured from the top, the tap from the bottom, so the centre is
        // flipped. A control at y 100 with height 80 has its centre at 140 and is tapped at 1920 -
        // 140 = 1780.
        return {r.x + r.width * 0.5f, static_cast<float>(kHeight) - (r.y + r.height * 0.5f)};
    }
    // Records a failure without stopping, so one run can report several missing controls.
    ADD_FAILURE() << "no control " << parent_ << "/" << name_;
    return {};
}

std::string Tap(int tick_, engine::Vec2 at_) {
    char line[96];
    std::snprintf(line, sizeof line, "%d tap %.4f %.4f\n", tick_, at_.x, at_.y);
    return line;
}

// The controls' places, read from the scenes as the game builds them at the script's size.
struct Places {
    engine::Vec2 m_play, m_level1, m_next, m_pauseMenu, m_settings, m_clear, m_clearYes,
        m_settingsBack;
    std::vector<std::pair<int, engine::Vec2>> m_launches;  // tick of play, screen point
};

class MenuJourneyTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before any scene loads, because the places depend on the screen size. It has to
        // agree with the --size argument given to the game, or the taps would miss.
        engine::Screen::SetSize(kWidth, kHeight);
        scenes::RegisterAll(Rt());
    }

    Places Read() {
        Places p;
        Rt().LoadSceneNow(0);
        p.m_play = TapPoint(Rt(), "MainPanel", "Play");
        p.m_level1 = TapPoint(Rt(), "Content", "Level1");
        p.m_settings = TapPoint(Rt(), "MainPanel", "Settings");
        p.m_clear = TapPoint(Rt(), "Card", "ClearData");
        p.m_clearYes = TapPoint(Rt(), "Card", "Clear");
        p.m_settingsBack = TapPoint(Rt(), "Card", "Back");
        // The level is chosen before scene 1 loads, so that the camera used for the aims below
        // belongs to the level that the record was made on.
        lf::Globals::CurrentLevel = 1;
        Rt().LoadSceneNow(1);
        p.m_next = TapPoint(Rt(), "WinPanel", "Next");
        p.m_pauseMenu = TapPoint(Rt(), "Card", "Menu");
        lf::LaunchRecord record;
        std::string error;
        EXPECT_TRUE(lf::ReadRecordFile(
            std::string(LUMENFOLD_SOURCE_DIR) + "/tests/data/replays/level_01.txt", record, error))
            << error;
        const engine::Camera* camera = engine::Camera::Main();
        EXPECT_NE(camera, nullptr);
        // Records hold world targets but a script taps screen points, so each aim goes through the
        // level's camera. Ticks stay counted from the start of play.
        for (const lf::Launch& launch : record.m_launches) {
            p.m_launches.emplace_back(
                launch.m_tick,
                camera != nullptr ? camera->WorldToScreenPoint(launch.m_target) : engine::Vec2{});
        }
        return p;
    }

    std::string Write(const std::string& name_, const std::string& text_) {
        const std::string path = TempPath() + "/" + name_;
        std::ofstream(path) << text_;
        return path;
    }

    int ReadPref(const std::string& key_) {
        // Opens the file only for this one read and closes it again, so the test does not hold it
        // while a game process is using it.
        engine::PlayerPrefs::Open(TempPath() + "/journey.sqlite");
        const int value = engine::PlayerPrefs::GetInt("LF_" + key_);
        engine::PlayerPrefs::Close();
        return value;
    }
};

// A new player, by touch and keys alone: the menu, the level list, the first level won with the
// saved win's aims, Next, a pause and resume, back to the menu; then a data reset locks the
// list again.
TEST_F(MenuJourneyTest, FromTheMenuToAWonLevelAndBackThenADataReset) {
    const Places p = Read();
    engine::PlayerPrefs::Close();
    const std::string args =
        "--headless --size 1080x1920 --prefs " + TempPath() + "/journey.sqlite";

    std::string play = "# the menu, the list, the first chapter\n";
    play += Tap(20, p.m_play);
    play += Tap(40, p.m_level1);
    // Before the first chapter the caribou is named by keys: the name, Return to check it,
    // Return for Yes, Return to go on.
    play += "130 text Nuka\n140 key return\n150 key return\n160 key return\n";
    // The chapter is typed out: Return shows it whole, Return again goes on. A new player then
    // gets the how-to-play pages; their back button (Escape) closes them and play begins.
    play += "210 key return\n270 key return\n";
    constexpr int kBegin = 320;
    play += std::to_string(kBegin) + " key escape\n";
    for (const auto& [tick, at] : p.m_launches) {
        play += Tap(kBegin + tick + 5, at);
    }
    const int won = kBegin + p.m_launches.back().first + 420;
    play += Tap(won, p.m_next);
    // Level 2 by gamepad: its chapter (A, A), its new page closed with B, a pause by Start,
    // resumed with B, then a pause by Escape and the panel's Menu.
    play += std::to_string(won + 110) + " button a\n";
    play += std::to_string(won + 170) + " button a\n";
    play += std::to_string(won + 230) + " button b\n";
    play += std::to_string(won + 260) + " button start\n";
    play += std::to_string(won + 280) + " screenshot " + TempPath() + "/paused.png\n";
    play += std::to_string(won + 290) + " button b\n";
    play += std::to_string(won + 310) + " screenshot " + TempPath() + "/resumed.png\n";
    play += std::to_string(won + 320) + " key escape\n";
    play += Tap(won + 350, p.m_pauseMenu);
    play += std::to_string(won + 380) + " screenshot " + TempPath() + "/menu.png\n";
    const GameRun played = RunGame(args + " --input-script " + Write("play.txt", play));
    ASSERT_EQ(played.m_status, 0) << played.m_output;
    EXPECT_EQ(ReadPref("level2"), 1) << "the win unlocks the next level\n" << play;
    EXPECT_EQ(ReadPref("FirstTime"), 1);
    EXPECT_EQ(ReadPref("level3"), 0);
    engine::PlayerPrefs::Open(TempPath() + "/journey.sqlite");
    EXPECT_EQ(engine::PlayerPrefs::GetString("LF_CaribouName"), "Nuka");
    engine::PlayerPrefs::Close();

    std::string resetScript = "# settings, clear all data, then the list again\n";
    resetScript += Tap(20, p.m_settings);
    resetScript += Tap(40, p.m_clear);
    resetScript += Tap(60, p.m_clearYes);
    resetScript += Tap(80, p.m_settingsBack);
    resetScript += Tap(100, p.m_play);
    resetScript += "120 screenshot " + TempPath() + "/locked.png\n";
    const GameRun cleared = RunGame(args + " --input-script " + Write("reset.txt", resetScript));
    ASSERT_EQ(cleared.m_status, 0) << cleared.m_output;
    EXPECT_EQ(ReadPref("level1"), 1);
    EXPECT_EQ(ReadPref("level2"), 0);
    EXPECT_EQ(ReadPref("FirstTime"), 0);
    EXPECT_EQ(ReadPref("year"), lf::Globals::StartYear);
    for (const char* shot : {"/paused.png", "/resumed.png", "/menu.png", "/locked.png"}) {
        std::ifstream png(TempPath() + shot, std::ios::binary);
        EXPECT_TRUE(png.good()) << shot;
    }
}

// A player who chose one switch (at the fast scan, a step each 0.7 s) gets from the title to a
// won first level with Space alone, pressed as the highlight reaches each control: Play, the
// first chapter, Skip for the name, the chapter shown whole and then its next button, the
// how-to-play pages turned and Got it, then four launches along the swinging aimer.
TEST_F(MenuJourneyTest, OneSwitchFromTheTitleToAWonFirstLevelWithSpaceAlone) {
    const std::string store = TempPath() + "/oneswitch.sqlite";
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(store);
    engine::PlayerPrefs::SetInt("LF_OneSwitch", 1);
    engine::PlayerPrefs::SetInt("LF_ScanSpeed", 2);
    engine::PlayerPrefs::Close();
    std::string script = "# Space alone, on the ticks the highlight rests on what is wanted\n";
    for (const int tick : {20, 40, 160, 270, 350, 370, 390, 450, 540, 840, 1140, 1440}) {
        script += std::to_string(tick) + " key space\n";
    }
    script += "1800 screenshot " + TempPath() + "/won.png\n";
    const GameRun run = RunGame("--headless --size 1080x1920 --prefs " + store +
                                " --input-script " + Write("oneswitch.txt", script));
    ASSERT_EQ(run.m_status, 0) << run.m_output;
    engine::PlayerPrefs::Open(store);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_won1"), 1) << script;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_level2"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_OneSwitch"), 1);
    engine::PlayerPrefs::Close();
}

// The wheel of a script reaches the game as a mouse's does: rolled over the chapter list, the
// list moves, and rolled back it shows as it did.
TEST_F(MenuJourneyTest, AScriptsWheelScrollsTheChapterList) {
    Rt().LoadSceneNow(0);
    const engine::Vec2 play = TapPoint(Rt(), "MainPanel", "Play");
    const engine::Vec2 list = TapPoint(Rt(), "LevelSelect", "List");
    engine::PlayerPrefs::Close();
    char move[64];
    std::snprintf(move, sizeof move, "40 move %.4f %.4f\n", list.x, list.y);
    const std::string top = TempPath() + "/top.png";
    const std::string rolled = TempPath() + "/rolled.png";
    const std::string back = TempPath() + "/back.png";
    const std::string script = Tap(20, play) + move + "60 screenshot " + top +
                               "\n61 wheel -3\n70 screenshot " + rolled +
                               "\n71 wheel 3\n80 screenshot " + back + "\n";
    const GameRun run = RunGame("--headless --size 1080x1920 --prefs " + TempPath() +
                                "/wheel.sqlite --input-script " + Write("wheel.txt", script));
    ASSERT_EQ(run.m_status, 0) << run.m_output;
    const auto read = [](const std::string& path_) {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_FALSE(read(top).empty());
    EXPECT_NE(read(rolled), read(top));
    EXPECT_EQ(read(back), read(top));
}

// A code typed on the level list's panel: a good one plays its own board (level 7's, won in
// one launch, under chapter 1's looks, whose board takes three) straight away and keeps
// nothing, as --play-code does; a damaged one says why on the panel, and Back finds the list
// as it was. The saved progress is the same after either.
TEST_F(MenuJourneyTest, ACodeFromTheListPlaysItsBoardOrSaysWhyNot) {
    std::string error;
    const std::string code = lf::WriteShareCode({lf::LevelData::LoadLevelInfo(7), 1}, error);
    ASSERT_FALSE(code.empty()) << error;
    std::string damaged = code;
    damaged[7] = damaged[7] == '0' ? '1' : '0';

    Rt().LoadSceneNow(0);
    const engine::Vec2 play = TapPoint(Rt(), "MainPanel", "Play");
    const engine::Vec2 list = TapPoint(Rt(), "LevelSelect", "List");
    const engine::Vec2 field = TapPoint(Rt(), "Card", "CodeField");
    const engine::Vec2 playCode = TapPoint(Rt(), "Card", "Play");
    const engine::Vec2 reason = TapPoint(Rt(), "Card", "Reason");
    const engine::Vec2 back = TapPoint(Rt(), "CodeEntry", "Back");
    const auto named = [this](const std::string& name_) -> engine::GameObject* {
        for (const auto& object : Rt().Objects()) {
            if (object && object->Name() == name_) {
                return object.get();
            }
        }
        return nullptr;
    };
    engine::GameObject* levels = named("LevelSelect");
    engine::GameObject* viewport = named("List");
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(viewport, nullptr);
    // The row ends the list: the wheel below takes the list to its end, as this does.
    levels->SetActive(true);
    viewport->GetComponent<engine::ScrollRect>()->SetNormalizedPosition(0.0f);
    Tick();
    const engine::Vec2 codeRow = TapPoint(Rt(), "Content", "EnterCode");
    lf::Globals::CurrentLevel = 1;
    lf::LevelData::PlayInstead(1, lf::LevelData::LoadLevelInfo(7));
    Rt().LoadSceneNow(1);
    const engine::Vec2 next = TapPoint(Rt(), "WinPanel", "Next");
    lf::LevelData::PlayInstead(0, std::nullopt);
    lf::LaunchRecord record;
    ASSERT_TRUE(lf::ReadRecordFile(
        std::string(LUMENFOLD_SOURCE_DIR) + "/tests/data/replays/level_07.txt", record, error))
        << error;
    ASSERT_EQ(record.m_launches.size(), 1u);
    const engine::Vec2 aim =
        engine::Camera::Main()->WorldToScreenPoint(record.m_launches[0].m_target);
    engine::PlayerPrefs::Close();

    const auto read = [](const std::string& path_) {
        engine::RgbaImage image;
        EXPECT_TRUE(engine::LoadImageFile(path_, image)) << path_;
        return image;
    };
    // Whether the row of pixels through at_ has some of the colour (as the window shows it).
    const auto shows = [](const engine::RgbaImage& image_, engine::Vec2 at_, engine::Color c_) {
        const int y = image_.m_height - static_cast<int>(at_.y);
        for (int x = 0; x < image_.m_width && y >= 0 && y < image_.m_height; ++x) {
            const engine::Color p = image_.At(x, y);
            if (std::abs(p.r - c_.r) < 0.1f && std::abs(p.g - c_.g) < 0.1f &&
                std::abs(p.b - c_.b) < 0.1f) {
                return true;
            }
        }
        return false;
    };
    const engine::Color reasonRed = engine::Color::FromBytes(178, 58, 58);
    const engine::Color nextButton = engine::Color::FromBytes(224, 122, 40);

    struct Case {
        const char* m_name;
        std::string m_code;
        bool m_plays;
    };
    const Case cases[] = {{"good", code, true}, {"damaged", damaged, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        const std::string shot = TempPath() + "/" + c.m_name;
        std::string script = Tap(20, play);
        char move[64];
        std::snprintf(move, sizeof move, "40 move %.4f %.4f\n41 wheel -200\n", list.x, list.y);
        script += move;
        script += "58 screenshot " + shot + "-list.png\n";
        script += Tap(60, codeRow) + Tap(80, field) + "90 text " + c.m_code + "\n";
        script += Tap(110, playCode);
        script += "130 screenshot " + shot + "-answer.png\n";
        if (c.m_plays) {
            // The fade, the level and its opening avalanche; the caribou then waits for it.
            script += Tap(600, aim);
            script += "1100 screenshot " + shot + "-end.png\n";
        } else {
            script += Tap(140, back);
            script += "160 screenshot " + shot + "-back.png\n";
        }
        const std::string prefs = TempPath() + "/" + c.m_name + ".sqlite";
        const GameRun run = RunGame("--headless --size 1080x1920 --prefs " + prefs +
                                    " --input-script " + Write(c.m_name, script));
        ASSERT_EQ(run.m_status, 0) << run.m_output;
        const engine::RgbaImage answer = read(shot + "-answer.png");
        EXPECT_EQ(shows(answer, reason, reasonRed), !c.m_plays) << "the reason on the panel";
        if (c.m_plays) {
            EXPECT_TRUE(shows(read(shot + "-end.png"), next, nextButton)) << "won in one launch";
        } else {
            std::ifstream before(shot + "-list.png", std::ios::binary);
            std::ifstream after(shot + "-back.png", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}),
                      std::string(std::istreambuf_iterator<char>(after), {}))
                << "the list as it was";
        }
        engine::PlayerPrefs::Open(prefs);
        lf::Globals::CurrentGame = "LF_";
        EXPECT_FALSE(lf::Progress::LevelWon(1));
        EXPECT_FALSE(lf::Progress::LevelUnlocked(2));
        EXPECT_EQ(lf::Progress::Coins(), 0);
        EXPECT_EQ(lf::Progress::StarsOf(1), 0);
        engine::PlayerPrefs::Close();
    }
}

TEST(InputScriptTest, ReadsEveryKindOfLine) {
    std::vector<app::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(app::ParseInputScript(
        "0 tap 12.5 900\r\n  # indented comment\n3 KEY Escape\n3 text Hello there, Ada\n"
        "9 button DPadUp\n10 wheel -2.5\n12 screenshot out dir/shot.png\n",
        "s.txt", steps, error))
        << error;
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].m_kind, app::ScriptStep::Kind::Tap);
    EXPECT_FLOAT_EQ(steps[0].m_position.x, 12.5f);
    EXPECT_FLOAT_EQ(steps[0].m_position.y, 900.0f);
    EXPECT_EQ(steps[1].m_key, engine::Key::Escape);
    EXPECT_EQ(steps[2].m_text, "Hello there, Ada");
    EXPECT_EQ(steps[3].m_button, engine::GamepadButton::DPadUp);
    EXPECT_EQ(steps[4].m_kind, app::ScriptStep::Kind::Wheel);
    EXPECT_FLOAT_EQ(steps[4].m_wheel, -2.5f);
    EXPECT_EQ(steps[5].m_text, "out dir/shot.png");

    // A press lasts one tick; what is due on a tick is queued before it runs.
    app::InputScriptPlayer player(steps);
    player.BeforeTick(0);
    engine::Input::BeginTick();
    EXPECT_TRUE(engine::Input::PointerPressedThisTick());
    player.BeforeTick(1);
    engine::Input::BeginTick();
    EXPECT_TRUE(engine::Input::PointerReleasedThisTick());
    EXPECT_FALSE(engine::Input::PointerHeld());
    // The wheel rolls at the pointer, for its tick alone.
    player.BeforeTick(10);
    engine::Input::BeginTick();
    EXPECT_FLOAT_EQ(engine::Input::WheelDelta(), -2.5f);
    EXPECT_FLOAT_EQ(engine::Input::PointerPosition().x, 12.5f);
    player.BeforeTick(11);
    engine::Input::BeginTick();
    EXPECT_FLOAT_EQ(engine::Input::WheelDelta(), 0.0f);
    EXPECT_EQ(player.ScreenshotsAfter(12), std::vector<std::string>{"out dir/shot.png"});
    EXPECT_EQ(player.LastTick(), 13);
    engine::Input::Reset();
}

TEST(InputScriptTest, MalformedLineIsRefusedWithItsNumber) {
    struct Case {
        const char* m_line;
        const char* m_why;
    };
    const Case cases[] = {
        {"10 tap 5", "tap takes X Y"},
        {"x tap 1 2", "is not a tick"},
        {"10 key Banana", "no key named \"Banana\""},
        {"10 button Z", "no gamepad button named \"Z\""},
        {"10 jump",
         "\"jump\" is not tap, press, move, release, wheel, key, text, button or screenshot"},
        {"10 wheel up", "wheel takes DY in notches"},
        {"10 wheel", "wheel takes DY in notches"},
        {"10 screenshot", "screenshot takes a file name"},
        {"3 key escape", "tick 3 comes after tick 5"},
    };
    const testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_line);
        const std::string path = dir.File("script.txt");
        std::ofstream(path) << "# a comment\n\n5 key return\n" << c.m_line << "\n";
        const GameRun run = RunGame("--headless --input-script " + path);
        EXPECT_EQ(run.m_status, 2);
        EXPECT_NE(run.m_output.find(path + ":4: "), std::string::npos) << run.m_output;
        EXPECT_NE(run.m_output.find(c.m_why), std::string::npos) << run.m_output;
        std::remove(path.c_str());
    }
    EXPECT_EQ(RunGame("--headless --input-script /tmp/lumenfold-no-such-script.txt").m_status, 2);
}

}  // namespace

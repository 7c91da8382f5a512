#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/edit/EditedLevel.h"
#include "lumenfold/replay/LaunchRecord.h"
#include "scenes/Scenes.h"
#include "support/GameFixture.h"
#include "support/GameProcess.h"

namespace {

using testsupport::GameRun;
using testsupport::RunGame;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Where the player taps for a control (origin at the bottom left), found by its name and the
// name of any panel around it in the scene the game builds.
engine::Vec2 TapPoint(const engine::Runtime& runtime_, const std::string& around_,
                      const std::string& name_) {
    for (const auto& object : runtime_.Objects()) {
        if (!object || object->IsBeingDestroyed() || object->Name() != name_) {
            continue;
        }
        for (const engine::Transform* t = object->GetTransform().Parent(); t != nullptr;
             t = t->Parent()) {
            if (t->GetGameObject().Name() == around_) {
                const engine::Rect r = engine::RectTransform::PlacementOf(*object).WindowRect();
                return {r.x + r.width * 0.5f,
                        static_cast<float>(kHeight) - (r.y + r.height * 0.5f)};
            }
        }
    }
    ADD_FAILURE() << "no control " << around_ << "/" << name_;
    return {};
}

std::string Step(int tick_, const char* verb_, engine::Vec2 at_) {
    char line[96];
    std::snprintf(line, sizeof line, "%d %s %.4f %.4f\n", tick_, verb_, at_.x, at_.y);
    return line;
}

class EditorJourneyTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(kWidth, kHeight);
        engine::ResetUIStatics();
        Rt().AddBeforeTickHook([this] { engine::UpdateUIInput(Rt()); });
        scenes::RegisterAll(Rt());
        engine::PlayerPrefs::SetInt("LF_won3", 1);
    }
    void TearDown() override {
        engine::ResetUIStatics();
        EngineTest::TearDown();
    }
    std::string Store() const { return TempPath() + "/journey.sqlite"; }
};

// A player who has won the third level opens the editor from the level list, builds a small
// level by taps and a drag, tries it out and leaves it by the pause menu, proves it, watches
// the proof won and leaves by the win panel, and keeps it: the kept board is the one built,
// with its proof, and its code plays in a game of its own.
TEST_F(EditorJourneyTest, FromTheLevelListToAProvenSharedLevel) {
    // The places of the controls, read from the scenes as the game builds them.
    Rt().LoadSceneNow(Rt().SceneIndex("LF_MainMenu"));
    Tick();
    const engine::Vec2 play = TapPoint(Rt(), "MainPanel", "Play");
    for (const auto& object : Rt().Objects()) {
        if (object && object->Name() == "LevelSelect") {
            object->SetActive(true);
        }
    }
    Tick();
    const engine::Vec2 list = TapPoint(Rt(), "LevelSelect", "List");
    engine::InputEvent move;
    move.m_type = engine::InputEvent::Type::PointerMove;
    move.m_position = list;
    engine::Input::Queue(move);
    engine::InputEvent wheel;
    wheel.m_type = engine::InputEvent::Type::Wheel;
    wheel.m_wheel = -40.0f;
    engine::Input::Queue(wheel);
    Tick(2);
    const engine::Vec2 make = TapPoint(Rt(), "Content", "Make");

    Rt().LoadSceneNow(Rt().SceneIndex("LF_Editor"));
    Tick();
    const engine::Vec2 grassLess = TapPoint(Rt(), "Steppergrass", "Less");
    const engine::Vec2 movesLess = TapPoint(Rt(), "Steppermoves", "Less");
    const engine::Vec2 stone = TapPoint(Rt(), "Column", "Kind3");
    const engine::Vec2 cells[] = {TapPoint(Rt(), "Board", "Cell0_0"),
                                  TapPoint(Rt(), "Board", "Cell0_1"),
                                  TapPoint(Rt(), "Board", "Cell0_2")};
    const engine::Vec2 test = TapPoint(Rt(), "Column", "Test");
    const engine::Vec2 prove = TapPoint(Rt(), "Column", "Prove");
    const engine::Vec2 watch = TapPoint(Rt(), "Column", "Watch");
    const engine::Vec2 save = TapPoint(Rt(), "Column", "Save");

    lf::Globals::CurrentLevel = 1;
    Rt().LoadSceneNow(Rt().SceneIndex("LF_GameScene"));
    Tick();
    for (const auto& object : Rt().Objects()) {
        if (object && (object->Name() == "PauseMenu" || object->Name() == "WinPanel" ||
                       object->Name() == "EndScreen")) {
            object->SetActive(true);
        }
    }
    const engine::Vec2 pauseMenu = TapPoint(Rt(), "PauseMenu", "Menu");
    const engine::Vec2 winMenu = TapPoint(Rt(), "WinPanel", "Menu");
    m_runtime.reset();
    engine::PlayerPrefs::Close();

    // What the taps build.
    lf::EditedLevel built;
    built.m_grassNeeded = 1;
    built.m_moves = 1;
    for (int c = 0; c < 3; ++c) {
        built.SetCell(0, c, lf::EditKind::Stone);
    }
    const std::string code = built.Code();
    ASSERT_FALSE(code.empty());

    // A player past the third level, welcomed and with its pages read.
    engine::PlayerPrefs::Open(Store());
    engine::PlayerPrefs::SetInt("LF_won3", 1);
    engine::PlayerPrefs::SetInt("LF_FirstTime", 1);
    engine::PlayerPrefs::Close();
    // The search beside the game answers in well under a second; the headless ticks run as
    // fast as they can, so the wait for it is counted generously.
    constexpr int kProofWait = 150000;
    std::string script = "# the list, the editor\n";
    script += Step(20, "tap", play);
    script += Step(40, "move", list);
    script += "41 wheel -40\n";
    script += Step(60, "tap", make);
    script += Step(80, "tap", grassLess);
    for (int i = 0; i < 4; ++i) {
        script += Step(90 + i * 10, "tap", movesLess);
    }
    script += Step(130, "tap", stone);
    script += Step(140, "press", cells[0]);
    script += Step(144, "move", cells[1]);
    script += Step(148, "move", cells[2]);
    script += Step(152, "release", cells[2]);
    script += "# tried out, and left by the pause menu\n";
    script += Step(180, "tap", test);
    script += "240 key escape\n";
    script += Step(260, "tap", pauseMenu);
    script += "# proved, the proof watched to its win, and kept\n";
    script += Step(300, "tap", prove);
    script += Step(300 + kProofWait, "tap", watch);
    script += Step(300 + kProofWait + 1500, "tap", winMenu);
    script += Step(300 + kProofWait + 1600, "tap", save);
    // The game stops after the last step: the editor as it was left, kept.
    script +=
        std::to_string(300 + kProofWait + 1650) + " screenshot " + TempPath() + "/editor.png\n";
    const std::string scriptPath = TempPath() + "/journey.txt";
    std::ofstream(scriptPath) << script;

    const GameRun run =
        RunGame("--headless --size 1080x1920 --prefs " + Store() + " --input-script " + scriptPath);
    EXPECT_EQ(run.m_status, 0) << run.m_output;

    engine::PlayerPrefs::Open(Store());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_MadeLevels"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("LF_MadeCode0"), code);
    const std::string proof = engine::PlayerPrefs::GetString("LF_MadeProof0");
    engine::PlayerPrefs::Close();
    lf::LaunchRecord record;
    std::string error;
    ASSERT_TRUE(lf::ParseRecord(proof, record, error)) << error << "\n" << proof;
    EXPECT_EQ(record.m_launches.size(), 1u);
    EXPECT_NE(proof.find("# proven"), std::string::npos) << proof;
    // The story is untouched by the try-outs.
    engine::PlayerPrefs::Open(Store());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LF_level2"), 0);
    engine::PlayerPrefs::Close();

    const GameRun shared = RunGame("--headless --play-code " + code + " --autoplay");
    EXPECT_EQ(shared.m_status, 0) << shared.m_output;
    EXPECT_NE(shared.m_output.find("level 1: "), std::string::npos) << shared.m_output;
}

}  // namespace

// The level scene as the game builds and starts it for --level: its opening weather, its
// counter, its Retry, and the play's independence from the effects that dress it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lumenfold/effects/ParticleKill.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/replay/LaunchRecord.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelDriver.h"
#include "lumenfold/session/LevelSession.h"
#include "scenes/Scenes.h"
#include "support/GameFixture.h"
#include "support/KeyPress.h"

namespace {

using lf::Weather;

constexpr int kTicksPerSecond = engine::Time::kTicksPerSecond;
constexpr const char* kSnowIcon = "art/icon_snowflake.svg";
constexpr const char* kRainIcon = "art/icon_raindrop.svg";
constexpr const char* kAvalancheIcon = "art/icon_avalanche.svg";

// The story levels that open with weather or an avalanche.
constexpr int kOpeningLevels[] = {2, 3, 4, 5, 6, 7, 9, 12, 15};

// Drives the level scene inside the test process. Tests that go through several levels call
// TearDown and SetUp themselves between them, so both have to work repeatedly within one test.
class LevelSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Progress kept from an earlier level or test must not affect how the next one starts.
        lf::UseFreshPrefs();
        scenes::RegisterAll(Rt());
    }

    // Started as --level starts it, then on until play has begun.
    lf::GameManager& Start(int level_) {
        std::string error;
        const lf::LevelDriver* driver = lf::StartLevel(Rt(), level_, nullptr, error);
        EXPECT_NE(driver, nullptr) << error;
        // Stops on the very tick play begins, so a caller can look at the first frame before the
        // opening weather has run its course. Ten ticks is the limit; a level that has not begun
        // by then fails the check below.
        for (int i = 0; i < 10 && lf::GameManager::CurrentState() != lf::GameState::GAME; ++i) {
            Tick();
        }
        EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::GAME);
        return *lf::GameManager::Instance;
    }

    lf::HudView& Hud() { return *lf::GameManager::Instance->Hud(); }

    // Walks a path of object names: the first is looked up in the whole runtime, each later one
    // under the object before it. Returns null if a name is not found or the last object has no
    // Button.
    static engine::Button* ButtonAt(const std::string& path_) {
        engine::Transform* at = nullptr;
        size_t from = 0;
        // With no slash left, the end of the string serves as one. "PauseMenu/Card/Restart" has 22
        // characters, so the cuts fall at 9, 14 and 22; from then becomes 23 and the loop ends.
        while (from <= path_.size()) {
            const size_t slash = std::min(path_.find('/', from), path_.size());
            const std::string name = path_.substr(from, slash - from);
            if (at == nullptr) {
                engine::GameObject* root = engine::Runtime::Instance->FindByName(name);
                at = root != nullptr ? &root->GetTransform() : nullptr;
            } else {
                at = at->Find(name);
            }
            if (at == nullptr) {
                return nullptr;
            }
            from = slash + 1;
        }
        return at->GetGameObject().GetComponent<engine::Button>();
    }

    // Pause, then the pause panel's Retry, as a player presses them.
    void PressRetry() {
        // A failed ASSERT leaves only this helper, so the calling test carries on and its own
        // checks fail as well.
        engine::Button* pause = Hud().m_pauseButton.Get();
        ASSERT_NE(pause, nullptr);
        pause->Click();
        // Retry is looked up only once the game is paused, as it sits in the pause panel.
        ASSERT_EQ(lf::GameManager::CurrentState(), lf::GameState::PAUSED);
        engine::Button* retry = ButtonAt("PauseMenu/Card/Restart");
        ASSERT_NE(retry, nullptr);
        retry->Click();
    }

    using Cell = std::tuple<int, int, lf::BlockState, long>;
    // What a player can see of the level at one moment, in a form that two tries can be compared
    // by.
    struct Board {
        std::vector<Cell> m_cells;
        std::string m_counter;
        Weather m_forecast = Weather::None;
        bool operator==(const Board&) const = default;
    };

    Board ReadBoard() {
        Board board;
        for (const lf::Block* block : lf::GameManager::Instance->Blocks()) {
            // Blocks that are destroyed or switched off are left out, so a removed block shows up
            // as a missing cell.
            if (!block->m_dead && block->GetGameObject().ActiveInHierarchy()) {
                // Height is kept as whole hundredths, so 1.234 becomes 123 and tiny float
                // differences do not make two boards unequal.
                board.m_cells.emplace_back(
                    block->m_row, block->m_column, block->m_state,
                    std::lround(block->GetTransform().Position().y * 100.0f));
            }
        }
        // Sorted so that the comparison does not depend on the order in which the manager lists
        // its blocks.
        std::sort(board.m_cells.begin(), board.m_cells.end());
        board.m_counter = Hud().m_rainText;
        board.m_forecast = lf::GameManager::Instance->CurrentWeather();
        return board;
    }

    // Gives an empty string when there is no icon or it has no sprite, so a comparison fails
    // instead of reading through null.
    std::string CounterIcon() {
        const engine::Image* icon = Hud().m_weatherIcon.Get();
        return icon != nullptr && icon->GetSprite() ? icon->GetSprite()->m_path : "";
    }
};

TEST_F(LevelSceneTest, RetryOpensWithTheSameWeatherAndBoardAsTheFirstTry) {
    for (int level : kOpeningLevels) {
        SCOPED_TRACE("level " + std::to_string(level));
        Start(level);
        const Board map = ReadBoard();
        Tick(3 * kTicksPerSecond);  // the opening event and its effect are over
        const Board first = ReadBoard();
        // Without this, a level whose weather never ran would pass the comparison of the two tries
        // trivially.
        EXPECT_NE(first.m_cells, map.m_cells) << "the opening weather changed nothing";

        PressRetry();
        EXPECT_EQ(lf::GameManager::CurrentState(), lf::GameState::GAME);
        // The same wait as in the first try, so both boards are read at the same point after the
        // opening.
        Tick(3 * kTicksPerSecond);
        const Board again = ReadBoard();
        // Compared apart from the whole board because a difference in size prints two readable
        // numbers.
        EXPECT_EQ(again.m_cells.size(), first.m_cells.size());
        EXPECT_TRUE(again == first);
        // The next level gets a fresh runtime and fresh preferences. After the last level, SetUp
        // leaves the fixture ready for the TearDown that the test framework calls itself.
        TearDown();
        SetUp();
    }
}

// From the first frame of play the counter says what comes and when: the opening weather now,
// then the next one after the level's count of launches, or nothing if the moves run out first.
TEST_F(LevelSceneTest, CounterSaysWhatComesAndWhenFromTheFirstFrame) {
    struct Case {
        int m_level;
        const char* m_opening;
        const char* m_icon;
        const char* m_then;  // "": no more weather before the moves run out
    };
    const Case cases[] = {
        {2, "Snow now", kSnowIcon, "Snow in 1 move"},
        {3, "Sleet now", kRainIcon, ""},  // 8 launches between, 8 moves
        {4, "Sleet now", kRainIcon, "Sleet in 4 moves"},
        {5, "Sleet now", kRainIcon, "Sleet in 3 moves"},
        {6, "Snow now", kSnowIcon, ""},
        {7, "Sleet now", kRainIcon, "Sleet in 1 move"},
        {15, "Snow now", kSnowIcon, "Snow in 2 moves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.m_level));
        Start(c.m_level);
        // While the opening weather is under way the player has no controls; they are expected
        // back once it is over.
        EXPECT_FALSE(Hud().ControlsShown());
        EXPECT_EQ(Hud().m_rainText, c.m_opening);
        EXPECT_EQ(CounterIcon(), c.m_icon);
        EXPECT_TRUE(Hud().m_rainPlate->ActiveInHierarchy());

        Tick(3 * kTicksPerSecond);  // over: the countdown starts again
        EXPECT_TRUE(Hud().ControlsShown());
        EXPECT_EQ(Hud().m_rainText, c.m_then);
        // An empty expected text means the plate must be hidden, not shown blank.
        EXPECT_EQ(Hud().m_rainPlate->ActiveInHierarchy(), *c.m_then != '\0');
        TearDown();
        SetUp();
    }
}

TEST_F(LevelSceneTest, CounterGivesAWholeTextForEveryWeather) {
    Start(15);
    lf::HudView& hud = Hud();
    struct Case {
        Weather m_weather;
        int m_rain;
        const char* m_text;  // "" hides the counter
        const char* m_icon;
    };
    // The rows cover the wording rules: several moves take the plural, one the singular, and zero
    // or less reads "next". HeavySnow shares the text and icon of Snow, and Slush is called Sleet.
    const Case cases[] = {
        {Weather::Snow, 3, "Snow in 3 moves", kSnowIcon},
        {Weather::Avalanche, 2, "Avalanche in 2 moves", kAvalancheIcon},
        {Weather::Rain, 0, "Rain next", kRainIcon},
        {Weather::HeavySnow, -1, "Snow next", kSnowIcon},
        {Weather::Slush, 2, "Sleet in 2 moves", kRainIcon},
        {Weather::None, 4, "", kRainIcon},
        {Weather::Snow, 1, "Snow in 1 move", kSnowIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.m_weather));
        hud.SetText(c.m_weather, c.m_rain);
        EXPECT_EQ(hud.m_rainText, c.m_text);
        // The name over when it comes.
        EXPECT_EQ(hud.m_rainLabel->GetText() +
                      (hud.m_rainText.empty() ? "" : " " + hud.m_rainWhenLabel->GetText()),
                  c.m_text);
        EXPECT_EQ(CounterIcon(), c.m_icon);
        EXPECT_EQ(hud.m_rainPlate->ActiveInHierarchy(), *c.m_text != '\0');
    }
}

// Replays a record, throwing a puff of extra snow now and then: dressing of the kind the
// weather and the breaks add.
class DressedReplay : public lf::LaunchSource {
public:
    explicit DressedReplay(std::vector<lf::Launch> launches_) : m_replay(std::move(launches_)) {}

    // Adds a puff on ticks 1, 26, 51 and so on, then passes the call on unchanged, so the launches
    // are exactly those of the plain replay.
    std::optional<engine::Vec2> Next(int tick_, bool waiting_) override {
        if (tick_ % 25 == 1) {
            engine::GameObject& puff = engine::Runtime::Instance->CreateObject("ExtraSnow");
            auto* particles = puff.AddComponent<engine::ParticleSystem>();
            particles->m_duration = 0.5f;
            particles->m_bursts = {{0.0f, 40}};
            particles->m_startSpeed = {1.0f, 4.0f};
            particles->m_spreadDegrees = 120.0f;
            puff.AddComponent<lf::ParticleKill>();
        }
        return m_replay.Next(tick_, waiting_);
    }

private:
    lf::ReplaySource m_replay;
};

// Needs no fixture, as PlayHeadless is handed the scene registration and sets up its own play.
// Each level is played twice from one record, first plain and then dressed, and the two summaries
// must agree.
TEST(LevelSceneReplayTest, DressingNeverMovesPlay) {
    // Levels whose weather draws: the snowfall's passes and its sideways jitter.
    for (int level : {2, 15}) {
        SCOPED_TRACE("level " + std::to_string(level));
        char path[96];
        // The level is padded to two digits, so level 2 reads level_02.txt.
        std::snprintf(path, sizeof path, "%s/tests/data/replays/level_%02d.txt",
                      LUMENFOLD_SOURCE_DIR, level);
        lf::LaunchRecord record;
        std::string error;
        ASSERT_TRUE(lf::ReadRecordFile(path, record, error)) << error;
        lf::HeadlessSetup setup;
        setup.m_level = level;
        // The replay uses the screen size stored with the launches, not whatever an earlier test
        // had set.
        setup.m_screenWidth = record.m_screenWidth;
        setup.m_screenHeight = record.m_screenHeight;

        lf::ReplaySource plain(record.m_launches);
        const lf::PlayResult bare = lf::PlayHeadless(setup, plain, scenes::RegisterAll);
        DressedReplay dressed(record.m_launches);
        const lf::PlayResult busy = lf::PlayHeadless(setup, dressed, scenes::RegisterAll);
        // The plain replay has to win, otherwise two plays that went wrong in the same way would
        // count as agreement.
        EXPECT_TRUE(bare.m_won) << bare.m_summary;
        EXPECT_EQ(busy.m_summary, bare.m_summary);
    }
}

}  // namespace

namespace {

// A player's drag is recorded where it let go, on the tick it did, so a replay of the record
// flies the caribou the way the player's release did.
TEST_F(LevelSceneTest, APlayersDragIsRecordedWhereItLetGo) {
    std::string error;
    const lf::LevelDriver* driver = lf::StartLevel(Rt(), 1, nullptr, error);
    ASSERT_NE(driver, nullptr) << error;
    // Waits for both play and a waiting caribou, for at most 600 ticks; the check after the loop
    // catches a wait that ran out.
    for (int i = 0; i < 600 && !(lf::GameManager::CurrentState() == lf::GameState::GAME &&
                                 lf::Caribou::FindWaiting());
         ++i) {
        Tick();
    }
    lf::Caribou* caribou = lf::Caribou::FindWaiting();
    ASSERT_NE(caribou, nullptr);
    const engine::Camera& camera = *engine::Camera::Main();
    const engine::Vec2 from = camera.WorldToScreenPoint(caribou->GetTransform().Position().XY());
    auto queue = [](engine::InputEvent::Type type_, engine::Vec2 at_) {
        engine::InputEvent e;
        e.m_type = type_;
        e.m_position = at_;
        engine::Input::Queue(e);
    };
    // Lies 300 pixels left of the press point and 200 away from it in y, so recording the press
    // instead of the release would give a different target.
    const engine::Vec2 release{from.x - 200.0f, from.y - 500.0f};
    queue(engine::InputEvent::Type::PointerDown, {from.x + 100.0f, from.y - 300.0f});
    // One tick after each event lets the press, the move and the release be handled separately, as
    // in a real drag.
    Tick();
    queue(engine::InputEvent::Type::PointerMove, release);
    Tick();
    // Moving with the pointer still down must not launch; only the release may.
    ASSERT_FALSE(caribou->m_inPlay);
    queue(engine::InputEvent::Type::PointerUp, release);
    Tick();
    ASSERT_TRUE(caribou->m_inPlay);
    const lf::LaunchRecord record = driver->Record();
    // An ASSERT, because the next line reads the first launch.
    ASSERT_EQ(record.m_launches.size(), 1u);
    // Targets are recorded in world coordinates, so the release point is converted by the same
    // camera before comparing.
    EXPECT_EQ(record.m_launches[0].m_target, camera.ScreenToWorldPoint(release));
}

// Launches by key and by pad go along the aimer; the record of them plays back to the same end.
TEST_F(LevelSceneTest, KeyAndPadLaunchesReplayToTheSameEnd) {
    struct Case {
        const char* m_name;
        void (*m_press)();
    };
    const Case cases[] = {
        {"Space", [] { testsupport::QueueKeyPress(engine::Key::Space); }},
        {"gamepad A",
         [] {
             // Press and release are queued together, so a single call makes one complete button
             // press.
             testsupport::QueuePadButton(engine::GamepadButton::A, true);
             testsupport::QueuePadButton(engine::GamepadButton::A, false);
         }},
    };
    // Played first, replayed after: a headless play leaves no runtime behind.
    std::vector<std::tuple<std::string, lf::LaunchRecord, std::string>> plays;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // The second way of launching must not start from progress left by the first.
        lf::UseFreshPrefs();
        std::string error;
        const lf::LevelDriver* driver = lf::StartLevel(Rt(), 1, nullptr, error);
        ASSERT_NE(driver, nullptr) << error;
        // Each aim swings a little longer than the last, so the launches differ.
        int waited = 0;
        // Gives up after 40 seconds of game time, so a launch that is never accepted fails the
        // test instead of hanging it.
        for (int i = 0; i < 40 * kTicksPerSecond && !driver->Ended(); ++i) {
            // Counts ticks in a row spent waiting for a launch and starts again from zero whenever
            // the game is not waiting.
            waited = lf::AwaitingLaunch() ? waited + 1 : 0;
            // Presses at tick 20 of the first wait, 27 of the second and 34 of the third. Testing
            // for equality gives one press per wait, not one on every later tick.
            if (waited == 20 + 7 * static_cast<int>(driver->Launches().size())) {
                c.m_press();
            }
            Tick();
        }
        ASSERT_TRUE(driver->Ended());
        // Ending is not enough: a play that the driver stopped without a result would have no end
        // worth replaying.
        ASSERT_FALSE(driver->DidNotEnd()) << driver->Summary();
        ASSERT_FALSE(driver->Launches().empty());
        // The record and summary are stored here because the next case starts another level with a
        // new driver.
        plays.emplace_back(c.m_name, driver->Record(), driver->Summary());
    }
    for (const auto& [name, record, summary] : plays) {
        SCOPED_TRACE(name);
        // The level is not set here, so the replay relies on the default being the level 1 started
        // above.
        lf::HeadlessSetup setup;
        setup.m_screenWidth = record.m_screenWidth;
        setup.m_screenHeight = record.m_screenHeight;
        lf::ReplaySource replay(record.m_launches);
        const lf::PlayResult played = lf::PlayHeadless(setup, replay, scenes::RegisterAll);
        EXPECT_EQ(played.m_summary, summary);
        // Launches left over would mean the replay ended earlier than the play, even if the
        // summaries agreed.
        EXPECT_EQ(played.m_unusedLaunches, 0);
    }
}

}  // namespace

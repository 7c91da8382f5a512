#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "lumenfold/effects/RainSpawner.h"
#include "lumenfold/effects/TintFade.h"
#include "lumenfold/endless/EndlessManager.h"
#include "scenes/WeatherEffects.h"
#include "support/PlayFixture.h"

namespace {

using lf::BlockState;
using lf::Weather;

constexpr BlockState S = BlockState::Snow;
constexpr BlockState I = BlockState::Ice;
constexpr BlockState C = BlockState::Cracked;
constexpr BlockState T = BlockState::Stone;
constexpr BlockState L = BlockState::Slush;

class WeatherTest : public testsupport::PlayTest {
protected:
    // A board of snow, rows_ block rows high and columns_ wide, over a row of grass.
    static std::string SnowMap(int rows_, int columns_) {
        std::string row;
        for (int c = 0; c < columns_; ++c) {
            row += c == 0 ? "0" : ",0";
        }
        std::string grass;
        for (int c = 0; c < columns_; ++c) {
            grass += c == 0 ? "x" : ",x";
        }
        std::string map;
        for (int r = 0; r < rows_; ++r) {
            map += row + "\n";
        }
        return map + grass;
    }

    // Breaks the blocks of a column above a row, so the column tops out there.
    void TopColumnAt(int column_, int top_, int rows_) {
        for (int r = top_ + 1; r < rows_; ++r) {
            BlockAt(r, column_)->DestroyBlock();
        }
    }

    // One whole event on the board as it stands, through to the next move.
    void Strike(lf::GameManager& manager_, Weather weather_) {
        manager_.StartRoutine(manager_.NewWeather(weather_));
        Tick(kTicksPerSecond * 5 / 2);
    }

    std::vector<lf::Block*> Column(int column_) {
        std::vector<lf::Block*> out;
        for (lf::Block* block : Rt().FindObjectsOfType<lf::Block>()) {
            if (block->m_column == column_) {
                out.push_back(block);
            }
        }
        std::sort(out.begin(), out.end(),
                  [](const lf::Block* a_, const lf::Block* b_) { return a_->m_row < b_->m_row; });
        return out;
    }

    std::vector<BlockState> Kinds(int column_) {
        std::vector<BlockState> out;
        for (const lf::Block* block : Column(column_)) {
            out.push_back(block->m_state);
        }
        return out;
    }

    // Rows 0 to top_ each hold exactly one block of the column, named and placed by its row.
    void ExpectStackedTo(lf::GameManager& manager_, int column_, int top_) {
        const std::vector<lf::Block*> column = Column(column_);
        ASSERT_EQ(static_cast<int>(column.size()), top_ + 1) << "column " << column_;
        const float base = column.front()->GetTransform().Position().y;
        for (int r = 0; r <= top_; ++r) {
            const lf::Block* block = column[static_cast<size_t>(r)];
            EXPECT_EQ(block->m_row, r) << "column " << column_;
            EXPECT_EQ(block, BlockAt(r, column_)) << "row " << r << " column " << column_;
            EXPECT_NEAR(block->GetTransform().Position().y, base + r * manager_.m_spacingY, 1e-3f)
                << "row " << r << " column " << column_;
        }
    }

    // A fresh start within one case: runtime, statics, store and the sounds heard.
    void Restart() {
        TearDown();
        m_audio.ClearRecords();
        SetUp();
    }

    lf::TintFade& Fade() { return *Rt().FindObjectOfType<lf::TintFade>(); }
};

TEST_F(WeatherTest, AvalancheFillsEveryColumnUpToRow14) {
    constexpr int kRows = 15;
    lf::GameManager& manager = Board(SnowMap(kRows, 5));
    struct Case {
        int column;
        int top;  // before the avalanche; -1 for a column of bare grass
        int added;
    };
    const Case cases[] = {{0, 4, 10}, {1, 13, 1}, {2, 14, 0}, {3, 5, 9}, {4, -1, 14}};
    for (const Case& c : cases) {
        TopColumnAt(c.column, c.top, kRows);
    }
    BlockAt(5, 3)->SetState(BlockState::Stone);  // a stone top is filled over once
    const size_t before = manager.Blocks().size();

    Strike(manager, Weather::Avalanche);
    size_t added = 0;
    for (const Case& c : cases) {
        ExpectStackedTo(manager, c.column, c.top + c.added);
        added += static_cast<size_t>(c.added);
    }
    EXPECT_EQ(manager.Blocks().size(), before + added);
    EXPECT_FALSE(manager.m_avalanche);
    EXPECT_EQ(PlayedCount("avalanche"), 1);
}

TEST_F(WeatherTest, SnowfallAddsOneBlockPerPassAndNeverBuildsOnRow16) {
    constexpr int kRows = 16;
    lf::GameManager& manager = Board(SnowMap(kRows, 3));
    TopColumnAt(1, 2, kRows);
    TopColumnAt(2, -1, kRows);
    Strike(manager, Weather::Snow);

    ExpectStackedTo(manager, 0, 16);
    const int passes = static_cast<int>(Column(1).size()) - 3;
    EXPECT_GE(passes, 1);
    EXPECT_LE(passes, 5);
    ExpectStackedTo(manager, 1, 2 + passes);
    ExpectStackedTo(manager, 2, passes - 1);  // bare grass is built on from row 0

    Strike(manager, Weather::Snow);
    ExpectStackedTo(manager, 0, 16);
    EXPECT_EQ(PlayedCount("rain") + PlayedCount("heavyRain") + PlayedCount("avalanche"), 0);
}

// Columns, bottom row first: bare snow, snow on ice, ice under a stone shelter, a crack on
// ice, snow on stone.
TEST_F(WeatherTest, RainFreezesWhatRestsOnGrassIceOrStoneOneBlockPerEvent) {
    lf::GameManager& manager = Board("0,0,3,0,0\n0,0,0,4,0\n0,1,1,1,3\nx,x,x,x,x");
    struct Case {
        int column;
        std::vector<BlockState> afterOne;
        std::vector<BlockState> afterTwo;
    };
    const Case cases[] = {
        {0, {I, S, S}, {I, I, S}},  // grass freezes the bottom; it climbs on the next rain
        // The mark stops it climbing two blocks in one event; renewing that ice marks it again.
        {1, {I, I, S}, {I, I, S}},
        {2, {I, S, T}, {I, S, T}},  // sheltered
        {3, {I, C, S}, {I, C, S}},  // a crack cannot freeze, so it carries nothing on
        {4, {T, I, S}, {T, I, S}},
    };
    Strike(manager, Weather::Rain);
    for (const Case& c : cases) {
        EXPECT_EQ(Kinds(c.column), c.afterOne) << "column " << c.column;
    }
    Strike(manager, Weather::Rain);
    for (const Case& c : cases) {
        EXPECT_EQ(Kinds(c.column), c.afterTwo) << "column " << c.column;
    }
    EXPECT_EQ(PlayedCount("rain"), 2);
    EXPECT_EQ(PlayedCount("heavyRain"), 0);
}

// Columns, bottom row first: slush, ice, snow, stone, cracked; snow above each.
TEST_F(WeatherTest, SlushFirstFreezesOldSlushWhichPassesNothingOn) {
    struct Case {
        bool onlySlushRain;
        std::vector<std::vector<BlockState>> columns;
    };
    const Case cases[] = {
        {false, {{I, S}, {I, L}, {L, S}, {T, L}, {C, S}}},
        {true, {{L, L}, {I, L}, {L, S}, {T, L}, {C, S}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onlySlushRain ? "only slush" : "freezing slush");
        Restart();
        lf::GameManager& manager = Board("0,0,0,0,0\n2,1,0,3,4\nx,x,x,x,x");
        manager.m_onlySlushRain = c.onlySlushRain;
        Strike(manager, Weather::Slush);
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(Kinds(column), c.columns[static_cast<size_t>(column)]) << column;
        }
        EXPECT_EQ(PlayedCount("heavyRain"), 1);
    }
}

TEST_F(WeatherTest, EventHidesTheControlsTintsAndCountsDownAgain) {
    lf::GameManager& manager = Scene(1);
    manager.UseMap("0,0\nx,x");
    manager.m_allowRain = true;
    manager.m_rain = 3;
    manager.m_moves = 7;
    manager.Begin();
    lf::HudView& canvas = *manager.Hud();
    const size_t blocks = manager.Blocks().size();
    auto endMove = [&] {
        lf::Caribou* caribou = CurrentCaribou(manager);
        ASSERT_NE(caribou, nullptr);
        Launch();
        caribou->TakeDamage(caribou->m_health);
    };
    EXPECT_EQ(canvas.m_rainText, "Snow in 3 moves");
    for (const char* shown : {"Snow in 2 moves", "Snow in 1 move"}) {
        endMove();
        EXPECT_EQ(canvas.m_rainText, shown);
        Tick(kTicksPerSecond / 2);
        EXPECT_TRUE(canvas.ControlsShown());
        EXPECT_EQ(manager.Blocks().size(), blocks);
    }
    endMove();
    EXPECT_EQ(canvas.m_rainText, "Snow next");
    Tick(kTicksPerSecond);  // the fall, then into the effect
    EXPECT_EQ(canvas.m_rainText, "Snow now");
    EXPECT_FALSE(canvas.ControlsShown());
    EXPECT_EQ(manager.CurrentWeather(), Weather::Snow);
    EXPECT_EQ(Fade().m_color, Fade().m_fadeInColors[0]);
    EXPECT_NE(Rt().FindByName("HeavySnow"), nullptr);
    Tick(2 * kTicksPerSecond);
    EXPECT_TRUE(canvas.ControlsShown());
    EXPECT_GT(manager.Blocks().size(), blocks);
    EXPECT_EQ(Fade().m_color, Fade().m_fadeOutColor);
    EXPECT_EQ(manager.m_rainCount, 3);
    EXPECT_EQ(canvas.m_rainText, "Snow in 3 moves");
    EXPECT_NE(CurrentCaribou(manager), nullptr);
}

TEST_F(WeatherTest, SeededAvalancheGivesTheSameBoardOnEveryPlay) {
    using Cell = std::tuple<int, int, BlockState, long>;
    auto play = [this](int level_) {
        lf::GameManager& manager = Scene(level_);
        manager.Begin();
        Tick(3 * kTicksPerSecond);
        std::vector<Cell> board;
        for (const lf::Block* block : manager.Blocks()) {
            if (!block->m_dead) {
                board.emplace_back(block->m_row, block->m_column, block->m_state,
                                   std::lround(block->GetTransform().Position().y * 100.0f));
            }
        }
        std::sort(board.begin(), board.end());
        return board;
    };
    for (int level : {9, 12}) {
        SCOPED_TRACE(level);
        Restart();
        const std::vector<Cell> first = play(level);
        Restart();
        engine::Random::InitState(4321);  // another history before the level starts
        EXPECT_EQ(play(level), first);
        EXPECT_EQ(PlayedCount("avalanche"), 1);

        // Full to row 14, one block per cell, with some hard blocks among the snow.
        EXPECT_EQ(first.size(), 15u * 8u);
        auto cell = [](const Cell& c_) { return std::make_pair(std::get<0>(c_), std::get<1>(c_)); };
        for (size_t i = 1; i < first.size(); ++i) {
            EXPECT_NE(cell(first[i - 1]), cell(first[i]));
        }
        EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const Cell& c_) {
            return std::get<2>(c_) != BlockState::Snow;
        }));
    }
}

TEST_F(WeatherTest, EndlessHeavySnowFallsAfterEveryMoveWithoutResettingTheCountdown) {
    auto& endless = *Rt().CreateObject("Endless").AddComponent<lf::EndlessManager>();
    endless.m_familySize = 3;
    endless.m_strength = 10;
    lf::GameManager& manager = Scene(0);
    manager.UseMap("0,0\nx,x");
    manager.m_rainChance = 1.0f;  // every forecast slush, yet heavy snow falls
    manager.Begin();
    ASSERT_EQ(manager.m_rainCount, 1);
    size_t blocks = manager.Blocks().size();
    lf::HudView& canvas = *manager.Hud();
    for (int expected : {0, -1}) {
        lf::Caribou* caribou = CurrentCaribou(manager);
        ASSERT_NE(caribou, nullptr);
        // The counter says the snow that comes, not the slush forecast, after every move.
        EXPECT_EQ(canvas.m_rainText, "Snow in 1 move");
        Launch();
        EXPECT_EQ(canvas.m_rainText, "Snow next");
        caribou->TakeDamage(caribou->m_health);
        Tick(kTicksPerSecond);
        EXPECT_EQ(manager.CurrentWeather(), Weather::HeavySnow);
        EXPECT_EQ(canvas.m_rainText, "Snow now");
        EXPECT_NE(Rt().FindByName("HeavySnow"), nullptr);
        EXPECT_EQ(Fade().m_color, Fade().m_fadeInColors[0]);
        Tick(2 * kTicksPerSecond);
        EXPECT_GT(manager.Blocks().size(), blocks);
        blocks = manager.Blocks().size();
        EXPECT_EQ(manager.m_rainCount, expected);
        EXPECT_TRUE(canvas.ControlsShown());
    }
    EXPECT_EQ(PlayedCount("heavyRain") + PlayedCount("rain"), 0);
}

// The dressed copies, without the effect template's own time limit.
TEST_F(WeatherTest, DressedEffectsShowThenRemoveThemselves) {
    Scene(1);
    for (const char* name : {"Rain", "Slush", "Avalanche", "HeavySnow"}) {
        SCOPED_TRACE(name);
        const engine::Template effect{name, scenes::DecorateWeatherEffect};
        const engine::Handle<engine::GameObject> copy = &Rt().Instantiate(effect);
        Tick(kTicksPerSecond / 2);
        ASSERT_TRUE(copy);
        int shown = 0;
        for (const auto* particles :
             copy.Get()->GetComponentsInChildren<engine::ParticleSystem>()) {
            shown += particles->ParticleCount();
        }
        for (const auto* rain : copy.Get()->GetComponentsInChildren<lf::RainSpawner>()) {
            shown += static_cast<int>(rain->GetTransform().ChildCount());
        }
        EXPECT_GT(shown, 0);
        Tick(3 * kTicksPerSecond / 2);
        EXPECT_FALSE(copy);
    }
    const engine::Handle<engine::GameObject> other =
        &Rt().Instantiate({"SnowBurst", scenes::DecorateWeatherEffect});
    EXPECT_EQ(other.Get()->GetComponentsInChildren<engine::ParticleSystem>().size(), 0u);
}

// A wet forecast comes from play (chance 1); slush and rain each pick their own effect, sound
// and tint when the countdown runs out.
TEST_F(WeatherTest, WetForecastsStrikeWithTheirOwnEffectSoundAndTint) {
    struct Case {
        bool slushRain;
        Weather weather;
        const char* effect;
        const char* sound;
        int tint;
    };
    const Case cases[] = {{true, Weather::Slush, "Slush", "heavyRain", 1},
                          {false, Weather::Rain, "Rain", "rain", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        Restart();
        lf::GameManager& manager = Scene(1);
        manager.UseMap("0,0\nx,x");
        manager.m_allowRain = true;
        manager.m_slushRain = c.slushRain;
        manager.m_rainChance = 1.0f;
        manager.m_rain = 1;
        manager.m_moves = 3;
        manager.Begin();
        EXPECT_EQ(manager.CurrentWeather(), c.weather);
        m_audio.ClearRecords();
        lf::Caribou* caribou = CurrentCaribou(manager);
        ASSERT_NE(caribou, nullptr);
        Launch();
        caribou->TakeDamage(caribou->m_health);
        Tick(kTicksPerSecond);  // the fall, then into the effect
        EXPECT_EQ(manager.CurrentWeather(), c.weather);
        EXPECT_NE(Rt().FindByName(c.effect), nullptr);
        EXPECT_EQ(PlayedCount(c.sound), 1);
        EXPECT_EQ(Fade().m_color, Fade().m_fadeInColors[static_cast<size_t>(c.tint)]);
        Tick(2 * kTicksPerSecond);
        EXPECT_EQ(Fade().m_color, Fade().m_fadeOutColor);
    }
}

// No weather at all: no effect, sound, tint or board change, and the next move comes a step
// sooner than after any real event.
TEST_F(WeatherTest, NoneChangesNothingAndHandsOnToTheNextMove) {
    lf::GameManager& manager = Board("0,1,2,3\nx,x,x,x", 4);
    lf::HudView& canvas = *manager.Hud();
    manager.m_rain = 2;
    manager.m_rainCount = 0;
    const std::vector<BlockState> before{Kinds(0)[0], Kinds(1)[0], Kinds(2)[0], Kinds(3)[0]};
    const size_t objects = Rt().ObjectCount();
    m_audio.ClearRecords();
    manager.StartRoutine(manager.NewWeather(Weather::None));
    EXPECT_FALSE(canvas.ControlsShown());
    Tick(kTicksPerSecond * 13 / 10);
    EXPECT_TRUE(canvas.ControlsShown());
    EXPECT_EQ(manager.m_rainCount, 2);
    EXPECT_EQ(Fade().m_color, Fade().m_fadeOutColor);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(Rt().ObjectCount(), objects);
    EXPECT_EQ((std::vector<BlockState>{Kinds(0)[0], Kinds(1)[0], Kinds(2)[0], Kinds(3)[0]}),
              before);
    EXPECT_NE(CurrentCaribou(manager), nullptr);
    EXPECT_NE(manager.CurrentWeather(), Weather::None);  // the next forecast is drawn
}

}  // namespace

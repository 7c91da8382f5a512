// Aiming on the game scene as it is built: press below the caribou, drag, let go.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/effects/RainSpawner.h"
#include "lumenfold/effects/TintFade.h"
#include "lumenfold/play/AimGuide.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/CaribouLook.h"
#include "lumenfold/play/LaunchArea.h"
#include "scenes/LevelTuning.h"
#include "support/GameSceneFixture.h"

namespace {

using Type = engine::InputEvent::Type;

class SceneAimTest : public testsupport::GameSceneTest {
protected:
    lf::Caribou& Waiting() {
        EXPECT_TRUE(TickUntil([] { return Aiming(); }));
        return *lf::Caribou::FindWaiting();
    }
    static engine::Vec2 Screen(engine::Vec2 world_) {
        return engine::Camera::Main()->WorldToScreenPoint(world_);
    }
    void Pointer(Type type_, engine::Vec2 world_) {
        QueuePointer(type_, Screen(world_));
        Tick();
    }
    lf::AimGuide& Guide() { return *Rt().FindObjectOfType<lf::AimGuide>(); }
    static engine::Vec2 Heading(const lf::Caribou& caribou_) {
        return caribou_.m_rigidbody.Get()->Velocity().Normalized();
    }
};

// The launch waits for the release and goes where the pointer let go, not where it pressed;
// the guide follows the drag to the first block below.
TEST_F(SceneAimTest, LaunchFiresOnReleaseTowardWhereThePointerLetGo) {
    LoadLevel(1);
    lf::Caribou& caribou = Waiting();
    const int moves = Manager()->MoveCount();
    const engine::Vec2 from = caribou.GetTransform().Position().XY();
    Pointer(Type::PointerDown, {from.x + 6.0f, from.y - 8.0f});
    const engine::Vec2 release{from.x - 5.0f, from.y - 12.0f};
    Pointer(Type::PointerMove, release);
    Tick(10);
    EXPECT_FALSE(caribou.m_inPlay);
    EXPECT_EQ(Manager()->MoveCount(), moves);
    ASSERT_TRUE(Guide().Shown());
    EXPECT_FALSE(Guide().Dots().empty());
    // It stops on the top row of the board, on the line toward the pointer.
    const engine::Vec2 end = Guide().End();
    EXPECT_LT(end.y, from.y - 12.0f);
    const engine::Vec2 aim = (release - from).Normalized();
    const engine::Vec2 guided = (end - from).Normalized();
    EXPECT_NEAR(aim.x * guided.y - aim.y * guided.x, 0.0f, 1e-4f);
    ASSERT_FALSE(Guide().m_arrow.empty());
    EXPECT_FALSE(Guide().m_arrow.front().Get()->ActiveSelf());  // the swinging arrow gives way

    Pointer(Type::PointerUp, release);
    ASSERT_TRUE(caribou.m_inPlay);
    EXPECT_EQ(Manager()->MoveCount(), moves - 1);
    Tick();
    const engine::Vec2 heading = Heading(caribou);
    EXPECT_NEAR(heading.x, aim.x, 1e-3f);
    EXPECT_NEAR(heading.y, aim.y, 1e-3f);
    EXPECT_FALSE(Guide().Shown());
}

// Sliding off the area holds the launch back and letting go there cancels it; a press that
// starts off the area (above the caribou) is no aim at all.
TEST_F(SceneAimTest, DraggingOffTheAreaCancelsAndComingBackArmsAgain) {
    LoadLevel(1);
    lf::Caribou& caribou = Waiting();
    const int moves = Manager()->MoveCount();
    const engine::Vec2 from = caribou.GetTransform().Position().XY();
    const engine::Vec2 below{from.x + 3.0f, from.y - 9.0f};
    const engine::Vec2 above{from.x + 3.0f, from.y + 1.0f};
    struct Case {
        const char* m_what;
        engine::Vec2 m_press;
        engine::Vec2 m_drag;
        engine::Vec2 m_release;
        bool m_launches;
    };
    const Case cases[] = {
        {"let go above the caribou", below, above, above, false},
        {"pressed above the caribou", above, below, below, false},
        {"back into the area before letting go", below, above, below, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        ASSERT_FALSE(caribou.m_inPlay);
        Pointer(Type::PointerDown, c.m_press);
        Pointer(Type::PointerMove, c.m_drag);
        if (c.m_drag.y > from.y) {
            EXPECT_FALSE(Guide().Shown());
        }
        Pointer(Type::PointerUp, c.m_release);
        EXPECT_EQ(caribou.m_inPlay, c.m_launches);
        EXPECT_EQ(Manager()->MoveCount(), c.m_launches ? moves - 1 : moves);
    }
}

// Aimed at a wall the ring marks where the caribou will be as it touches, one half of its box
// inside the wall: in every window shape it is seen whole, inside the field.
TEST_F(SceneAimTest, TheRingAtAWallIsSeenWholeInEveryWindowShape) {
    namespace T = scenes::LevelTuning;
    struct Case {
        int m_width;
        int m_height;
        float m_side;  // -1 the left wall, 1 the right
    };
    for (const Case c : {Case{540, 960, -1.0f}, Case{540, 960, 1.0f}, Case{1600, 900, 1.0f},
                         Case{400, 700, -1.0f}, Case{540, 1200, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.m_width) + " x " + std::to_string(c.m_height) +
                     (c.m_side < 0.0f ? " left" : " right"));
        engine::Screen::SetSize(c.m_width, c.m_height);
        LoadLevel(1);
        lf::Caribou& caribou = Waiting();
        const engine::Vec2 from = caribou.GetTransform().Position().XY();
        Pointer(Type::PointerDown, {from.x, from.y - 3.0f});
        Pointer(Type::PointerMove, {from.x + c.m_side * 10.0f, from.y - 10.5f});
        ASSERT_TRUE(Guide().Shown());
        const engine::Vec2 end = Guide().End();
        const float wall = c.m_side * T::kFieldHalfWidth;
        EXPECT_NEAR(end.x, wall - c.m_side * 0.5f * T::kCaribouScale, 1e-3f);
        const float ring = 0.5f * T::Art::kRingArt;
        const engine::Rect view = engine::Camera::Main()->WorldBounds();
        EXPECT_GE(end.x - ring, std::max(view.x, -T::kFieldHalfWidth) - 1e-4f);
        EXPECT_LE(end.x + ring, std::min(view.x + view.width, T::kFieldHalfWidth) + 1e-4f);
        // Let go above the caribou: no launch.
        Pointer(Type::PointerMove, {from.x, from.y + 1.0f});
        Pointer(Type::PointerUp, {from.x, from.y + 1.0f});
        EXPECT_FALSE(caribou.m_inPlay);
    }
}

// Turned off in the settings the guide stays hidden, and the launch is the same.
TEST_F(SceneAimTest, TheGuideSettingHidesTheLineButNotTheLaunch) {
    lf::PlayOptions::SetAimGuideShown(false);
    LoadLevel(1);
    lf::Caribou& caribou = Waiting();
    const engine::Vec2 from = caribou.GetTransform().Position().XY();
    Pointer(Type::PointerDown, {from.x + 4.0f, from.y - 10.0f});
    Tick(3);
    EXPECT_FALSE(Guide().Shown());
    Pointer(Type::PointerUp, {from.x + 4.0f, from.y - 10.0f});
    EXPECT_TRUE(caribou.m_inPlay);
}

// The settings panel's row flips the stored choice and says which way it is.
TEST_F(SceneAimTest, TheSettingsRowFlipsTheGuide) {
    LoadLevel(1);
    ASSERT_NE(lf::SettingsMenu::Instance, nullptr);
    lf::SettingsMenu::Instance->ActivateSettings();
    Tick();
    engine::GameObject* row = Anywhere("Card", "AimGuide");
    ASSERT_NE(row, nullptr);
    engine::Text* label = row->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Aim guide: on");
    Press(*row);
    EXPECT_FALSE(lf::PlayOptions::AimGuideShown());
    EXPECT_EQ(label->GetText(), "Aim guide: off");
    Press(*row);
    EXPECT_TRUE(lf::PlayOptions::AimGuideShown());
}

// Space still launches along the swinging arrow, whatever the pointer does.
TEST_F(SceneAimTest, SpaceLaunchesAlongTheSwingingAimer) {
    LoadLevel(1);
    lf::Caribou& caribou = Waiting();
    const engine::Vec2 from = caribou.GetTransform().Position().XY();
    const engine::Handle<engine::GameObject> tipObject = Rt().FindByName("Tip");
    ASSERT_NE(tipObject.Get(), nullptr);
    QueueKey(engine::Key::Space, true);
    Tick();
    QueueKey(engine::Key::Space, false);
    ASSERT_TRUE(caribou.m_inPlay);
    // The aimer hid as it fired, so its tip stays where the launch went.
    const engine::Vec2 tip = tipObject.Get()->GetTransform().Position().XY();
    const engine::Vec2 aim = (tip - from).Normalized();
    Tick();
    EXPECT_NEAR(Heading(caribou).x, aim.x, 1e-3f);
    EXPECT_NEAR(Heading(caribou).y, aim.y, 1e-3f);
}

}  // namespace

namespace {

// A launch into the board breaks blocks either way. With lively motion the hits flash and grow,
// the caribou squashes and trails puffs, the breaks burst and shake the picture; calm motion
// leaves all of that out and shows each hit as a tint that holds still until it goes.
TEST_F(SceneAimTest, CalmMotionHoldsTheDressingStillAndKeepsTheHitsSeen) {
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm);
        lf::PlayOptions::SetMotionReduced(calm);
        LoadLevel(1);
        lf::Caribou& caribou = Waiting();
        const lf::CaribouLook* look = caribou.GetGameObject().GetComponent<lf::CaribouLook>();
        ASSERT_NE(look, nullptr);
        const engine::SpriteRenderer* glow =
            look->m_glow.Get()->GetComponent<engine::SpriteRenderer>();
        bool glowMoved = false;
        for (int i = 0; i < kTicksPerSecond; ++i) {
            const float alpha = glow->m_color.a;
            Tick();
            glowMoved = glowMoved || glow->m_color.a != alpha;
        }
        EXPECT_EQ(glowMoved, !calm);

        const engine::Vec2 from = caribou.GetTransform().Position().XY();
        QueuePointer(Type::PointerDown, Screen({from.x + 1.0f, from.y - 10.0f}));
        QueuePointer(Type::PointerUp, Screen({from.x + 1.0f, from.y - 10.0f}));
        Tick();
        struct Seen {
            float m_scale;
            float m_alpha;
        };
        std::map<const engine::GameObject*, Seen> flashes;
        bool flashed = false, flashMoved = false, shook = false, squashed = false, trailed = false,
             burst = false;
        for (int i = 0; i < 4 * kTicksPerSecond && !Aiming(); ++i) {
            Tick();
            std::map<const engine::GameObject*, Seen> now;
            for (const lf::FadeAway* fade : Rt().FindObjectsOfType<lf::FadeAway>()) {
                const engine::GameObject& o = fade->GetGameObject();
                trailed = trailed || o.Name() == "TrailPuff";
                if (o.Name() != "HitFlash") {
                    continue;
                }
                flashed = true;
                const Seen seen{o.GetTransform().LocalScale().x,
                                o.GetComponent<engine::SpriteRenderer>()->m_color.a};
                if (auto was = flashes.find(&o); was != flashes.end()) {
                    flashMoved = flashMoved || was->second.m_scale != seen.m_scale ||
                                 was->second.m_alpha != seen.m_alpha;
                }
                now[&o] = seen;
            }
            flashes = now;
            for (const engine::ParticleSystem* p :
                 Rt().FindObjectsOfType<engine::ParticleSystem>()) {
                burst = burst || p->ParticleCount() > 0;
            }
            shook = shook || !(engine::Camera::Main()->m_drawOffset == engine::Vec2{});
            squashed = squashed || look->Squash() > 0.0f;
        }
        int broken = 0;
        for (const lf::Block* b : lf::GameManager::Instance->Blocks()) {
            broken += b->m_dead && !b->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        EXPECT_GT(broken, 0);
        EXPECT_TRUE(flashed);
        EXPECT_EQ(flashMoved, !calm);
        EXPECT_EQ(shook, !calm);
        EXPECT_EQ(squashed, !calm);
        EXPECT_EQ(trailed, !calm);
        EXPECT_EQ(burst, !calm);
    }
}

// Weather on the board as the game builds it: rain drops and snowflakes fall with lively
// motion; calm motion leaves them out and the tint alone tells of the weather.
TEST_F(SceneAimTest, CalmMotionShowsTheWeatherByItsTintAlone) {
    for (const bool calm : {false, true}) {
        for (const auto& [weather, name] : {std::pair{lf::Weather::Rain, "Rain"},
                                            std::pair{lf::Weather::HeavySnow, "HeavySnow"}}) {
            SCOPED_TRACE(std::string(name) + (calm ? " calm" : ""));
            lf::PlayOptions::SetMotionReduced(calm);
            LoadLevel(1);
            Waiting();
            lf::GameManager& manager = *lf::GameManager::Instance;
            manager.StartRoutine(manager.NewWeather(weather));
            Tick(kTicksPerSecond / 2);
            engine::GameObject* copy = Rt().FindByName(name);
            ASSERT_NE(copy, nullptr);
            size_t falling = 0;
            for (const auto* p : copy->GetComponentsInChildren<engine::ParticleSystem>()) {
                falling += static_cast<size_t>(p->ParticleCount());
            }
            for (const auto* rain : copy->GetComponentsInChildren<lf::RainSpawner>()) {
                falling += rain->GetTransform().ChildCount();
            }
            EXPECT_EQ(falling > 0, !calm);
            const lf::TintFade& tint = *Rt().FindObjectOfType<lf::TintFade>();
            EXPECT_FALSE(tint.m_color == tint.m_fadeOutColor);
        }
    }
}

// The row says which way calm motion is.
TEST_F(SceneAimTest, TheSettingsRowTurnsCalmMotionOn) {
    LoadLevel(1);
    engine::GameObject* row = AccessRow("Motion");
    ASSERT_NE(row, nullptr);
    engine::Text* label = row->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Calm motion: off");
    Press(*row);
    EXPECT_TRUE(lf::PlayOptions::MotionReduced());
    EXPECT_EQ(label->GetText(), "Calm motion: on");
    Press(*row);
    EXPECT_FALSE(lf::PlayOptions::MotionReduced());
}

// A system that asks for calm motion gets it from the first screen, until the player chooses.
TEST_F(SceneAimTest, CalmMotionFollowsTheSystemUntilThePlayerChooses) {
    engine::Application::SetPrefersCalmMotion(true);
    LoadLevel(1);
    engine::GameObject* row = AccessRow("Motion");
    ASSERT_NE(row, nullptr);
    engine::Text* label = row->GetComponentInChildren<engine::Text>(true);
    EXPECT_TRUE(lf::PlayOptions::MotionReduced());
    EXPECT_EQ(label->GetText(), "Calm motion: on");
    Press(*row);
    EXPECT_FALSE(lf::PlayOptions::MotionReduced()) << "the player's choice wins";
    engine::Application::SetPrefersCalmMotion(false);
}

}  // namespace

/*
 * Spawns emitters from small setup functions, advances them in ticks of 1/60 second and checks how
 * many particles live, how they move and what they draw. A burst at time 0 fires on the first Tick
 * and its particles have age zero there, so they are half a second old after 31 ticks. Tests that
 * loop over cases destroy the emitter at the end of each pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec2;
using engine::Vec3;

class ParticleSystemTest : public testsupport::EngineTest {
protected:
    // Long-lived, motionless particles and no emission unless a test asks.
    static void Quiet(ParticleSystem& p_) {
        p_.m_rateOverTime = 0.0f;
        p_.m_startLifetime = {10.0f, 10.0f};
        p_.m_startSpeed = {0.0f, 0.0f};
    }
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& setup_, Vec3 at_ = {}) {
        GameObject& o = Rt().Instantiate({"fx",
                                          [setup_](GameObject& o_) {
                                              auto* p = o_.AddComponent<ParticleSystem>();
                                              // Defaults go in before the test's own settings, so
                                              // a test states just what differs; the reverse order
                                              // would wipe its lifetime and speed.
                                              Quiet(*p);
                                              setup_(*p);
                                          }},
                                         at_);
        return *o.GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticleSystemTest, BurstParticlesLiveBetweenTheMinAndMaxLifetime) {
    ParticleSystem& ps = Make([](ParticleSystem& p_) {
        p_.m_startLifetime = {0.5f, 1.0f};
        p_.m_bursts = {{0.0f, 20}};
    });
    Tick();
    EXPECT_EQ(ps.ParticleCount(), 20);
    Tick(29);  // the oldest is 29/60 s old
    EXPECT_EQ(ps.ParticleCount(), 20);
    Tick(16);
    EXPECT_GT(ps.ParticleCount(), 0);
    EXPECT_LT(ps.ParticleCount(), 20);
    Tick(16);  // past the longest lifetime
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, EmitsWhatTheRateAndBurstsOweEachCycle) {
    struct Case {
        const char* m_name;
        bool m_looping;
        float m_duration;
        float m_rate;
        std::vector<ParticleSystem::Burst> m_bursts;
        int m_maxParticles;
        int m_ticks;
        int m_expected;
    };
    // Half-second cycles take 30 ticks, so 45 ticks start two bursts and 75 start three. At 7.5 a
    // second two cycles owe 15; dropping the half particle at the end of each cycle would give 14.
    // With zero duration the rate has no time to act, but the burst at time 0 still fires.
    const std::vector<Case> cases = {
        {"rate over one second", false, 1.0f, 10.0f, {}, 100, 60, 10},
        {"one-shot stops after its duration", false, 1.0f, 10.0f, {}, 100, 180, 10},
        {"looping keeps going", true, 1.0f, 10.0f, {}, 100, 180, 30},
        {"fractions carry across cycles", true, 1.0f, 7.5f, {}, 100, 120, 15},
        {"a burst per cycle", true, 0.5f, 0.0f, {{0.0f, 3}}, 100, 45, 6},
        {"a burst per cycle, later", true, 0.5f, 0.0f, {{0.0f, 3}}, 100, 75, 9},
        {"a burst at the very end", false, 1.0f, 0.0f, {{1.0f, 4}}, 100, 61, 4},
        {"zero duration still bursts", false, 0.0f, 100.0f, {{0.0f, 5}}, 100, 10, 5},
        {"capped by max particles", false, 1.0f, 0.0f, {{0.0f, 50}}, 20, 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        ParticleSystem& ps = Make([&c](ParticleSystem& p_) {
            p_.m_looping = c.m_looping;
            p_.m_duration = c.m_duration;
            p_.m_rateOverTime = c.m_rate;
            p_.m_bursts = c.m_bursts;
            p_.m_maxParticles = c.m_maxParticles;
        });
        EXPECT_FLOAT_EQ(ps.Duration(), c.m_duration);
        Tick(c.m_ticks);
        // Quiet's ten-second lifetime outlasts the longest case, 180 ticks or 3 seconds, so the
        // live count equals the number emitted.
        EXPECT_EQ(ps.ParticleCount(), c.m_expected);
        EXPECT_EQ(ps.IsPlaying(), c.m_looping || c.m_ticks < c.m_duration * 60.0f);
        EXPECT_TRUE(ps.IsAlive());
        Rt().DestroyImmediate(ps.GetGameObject());
    }
}

TEST_F(ParticleSystemTest, GravityBendsTheWorldSpacePath) {
    struct Case {
        Vec2 m_gravity;
        float m_y;  // after 30 semi-implicit steps: g * dt^2 * (1 + ... + 30)
    };
    // The sum 1 + ... + 30 is 465, so gravity pulls y down by 10 * 465 / 3600 = 1.29, to about
    // 1.71. Velocity is updated before position; the other order would sum 0 to 29 and fall less.
    for (const Case& c :
         {Case{{0.0f, 0.0f}, 3.0f}, Case{{0.0f, -10.0f}, 3.0f - 10.0f * 465.0f / 3600.0f}}) {
        SCOPED_TRACE(c.m_gravity.y);
        ParticleSystem& ps = Make(
            [&c](ParticleSystem& p_) {
                p_.m_bursts = {{0.0f, 1}};
                p_.m_startSpeed = {2.0f, 2.0f};
                p_.m_direction = {1.0f, 0.0f};
                p_.m_gravity = c.m_gravity;
            },
            {2.0f, 3.0f, 0.0f});
        // The first tick places the particle at the emitter without moving it, so the 30 ticks
        // below are exactly half a second of flight: x becomes 2 + 2 * 0.5 = 3.
        Tick();
        ASSERT_EQ(ps.ParticleCount(), 1);
        EXPECT_EQ(ps.Particles()[0].m_position, (Vec2{2.0f, 3.0f}));
        // Moving the emitter leaves what it threw behind.
        ps.GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
        Tick(30);
        const ParticleSystem::Particle& p = ps.Particles()[0];
        EXPECT_NEAR(p.m_position.x, 3.0f, 1e-4f);
        EXPECT_NEAR(p.m_position.y, c.m_y, 1e-4f);
        EXPECT_NEAR(p.m_velocity.y, c.m_gravity.y * 0.5f, 1e-4f);
        Rt().DestroyImmediate(ps.GetGameObject());
    }
}

TEST_F(ParticleSystemTest, ThrowsWithinTheConeAndRepeatsForTheSameSeed) {
    auto run = [this] {
        // Seeding inside the lambda makes both runs draw the same numbers; seeded once outside,
        // the second run would continue the sequence and throw differently.
        engine::Random::Effects().InitState(7);
        ParticleSystem& ps = Make([](ParticleSystem& p_) {
            p_.m_bursts = {{0.0f, 40}};
            p_.m_startSpeed = {1.0f, 3.0f};
            p_.m_spreadDegrees = 90.0f;
        });
        Tick();
        std::vector<Vec2> velocities;
        for (const auto& p : ps.Particles()) {
            velocities.push_back(p.m_velocity);
        }
        Rt().DestroyImmediate(ps.GetGameObject());
        return velocities;
    };
    const std::vector<Vec2> first = run();
    ASSERT_EQ(first.size(), 40u);
    float widest = 0.0f;
    for (Vec2 v : first) {
        // With x passed first, atan2 measures from straight up, the direction this emitter throws
        // in when none is set, and fabs folds left and right together. A 90-degree spread is the
        // full width of the cone, hence the limit of 45.
        const float offAxis = std::fabs(std::atan2(v.x, v.y)) * engine::kRadToDeg;
        EXPECT_LE(offAxis, 45.0f + 1e-3f);
        widest = std::max(widest, offAxis);
    }
    EXPECT_GT(widest, 30.0f);
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystemTest, DrawsEachParticleAtItsSizeAndColourThroughTheCamera) {
    auto* camera = Rt().CreateObject("camera").AddComponent<engine::Camera>();
    ParticleSystem& ps = Make(
        [](ParticleSystem& p_) {
            p_.m_bursts = {{0.0f, 1}};
            p_.m_startLifetime = {1.0f, 1.0f};
            p_.m_startRotation = {30.0f, 30.0f};
            p_.m_sizeOverLife = {1.0f, 0.0f};
            p_.m_colorOverLife = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
        },
        {1.0f, 0.0f, 0.0f});
    Tick();

    // No sprite: said once, nothing drawn.
    engine::SetLogCapture(true);
    engine::DrawList list;
    ps.Emit(list, *camera);
    ps.Emit(list, *camera);
    EXPECT_TRUE(list.m_commands.empty());
    const std::string log(engine::CapturedLog());
    EXPECT_NE(log.find("fx"), std::string::npos);
    // First and last match being the same place means one message for two Emit calls; the check
    // above rules out both being npos.
    EXPECT_EQ(log.find("fx"), log.rfind("fx"));

    ps.m_sprite = engine::MakeSprite("art/snow_puff.svg", {0.5f, 0.5f});
    // At this point the size factor has dropped to 0.5 and the colour is midway between its ends,
    // so green and alpha are 0.5.
    Tick(30);  // half its life
    ps.Emit(list, *camera);
    ASSERT_EQ(list.m_commands.size(), 1u);
    const engine::DrawCommand& cmd = list.m_commands[0];
    // 1920 px over 10 units: 192 px a unit; (1, 0) is 192 px right of the centre.
    const float side = 0.5f * 0.5f * 192.0f;
    EXPECT_EQ(cmd.m_kind, engine::DrawCommand::Kind::Sprite);
    EXPECT_EQ(cmd.m_sprite, "art/snow_puff.svg");
    EXPECT_NEAR(cmd.m_dest.width, side, 0.01f);
    // m_dest starts at the top left corner, so half the side, 24 px, is added to get the centre:
    // 540 + 192 = 732.
    EXPECT_NEAR(cmd.m_dest.x + side * 0.5f, 540.0f + 192.0f, 0.01f);
    EXPECT_NEAR(cmd.m_dest.y + side * 0.5f, 960.0f, 0.01f);
    EXPECT_FLOAT_EQ(cmd.m_rotation, -30.0f);
    EXPECT_NEAR(cmd.m_color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(cmd.m_color.a, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, DisablingClearsAndEnablingPlaysAgain) {
    ParticleSystem& ps = Make([](ParticleSystem& p_) { p_.m_bursts = {{0.0f, 5}}; });
    Tick(3);
    ASSERT_EQ(ps.ParticleCount(), 5);
    ps.GetGameObject().SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
    ps.GetGameObject().SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    Tick();
    // Five, not ten: the replay begins at time 0 with an empty emitter, so the burst fires again.
    EXPECT_EQ(ps.ParticleCount(), 5);
}

}  // namespace

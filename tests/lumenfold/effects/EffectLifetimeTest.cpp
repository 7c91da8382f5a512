/*
 * Checks that effect objects remove themselves once their time is up and, for the rain, take their
 * drops with them. The tests keep a Handle to such an object, since it is destroyed partway
 * through and the handle then turns false. Sixty ticks make a second, so the counts stop just
 * short of the end, check that the object is alive, and then step past it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "lumenfold/effects/ParticleKill.h"
#include "lumenfold/effects/RainSpawner.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Handle;

class RainSpawnerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Rt().CreateObject("Main Camera").AddComponent<engine::Camera>();
    }

    lf::RainSpawner& MakeRain(int perFrame_, float duration_) {
        engine::Template rain{"Rain", [=](GameObject& root_) {
                                  auto* spawner = root_.AddComponent<lf::RainSpawner>();
                                  spawner->m_spawnPerFrame = perFrame_;
                                  // The band is in world x: the spawner stands at x = 1, yet the
                                  // drops are checked against -6 and 4 with no offset.
                                  spawner->m_range = {-6.0f, 4.0f};
                                  spawner->m_duration = duration_;
                                  spawner->m_rain = {"Drop", [](GameObject&) {}};
                              }};
        return *Rt().Instantiate(rain, {1.0f, 20.0f, 0.0f}).GetComponent<lf::RainSpawner>();
    }

    std::vector<GameObject*> Drops(const lf::RainSpawner& spawner_) const {
        std::vector<GameObject*> out;
        for (engine::Transform* child : spawner_.GetTransform().Children()) {
            out.push_back(&child->GetGameObject());
        }
        return out;
    }

    // Searches the whole runtime by name and not the spawner's children, so it still works after
    // the spawner is gone and would find drops left behind.
    size_t LiveDrops() {
        size_t count = 0;
        for (const auto& object : Rt().Objects()) {
            count += object && object->Name() == "Drop" ? 1 : 0;
        }
        return count;
    }
};

TEST_F(RainSpawnerTest, DropsAcrossTheBandThenRemovesItselfAndEveryDrop) {
    lf::RainSpawner& spawner = MakeRain(200, 0.5f);
    // Taken while the spawner is alive; once it has removed itself the reference must not be used.
    const Handle<GameObject> handle = spawner.GetGameObject().GetHandle();
    Tick();
    const std::vector<GameObject*> drops = Drops(spawner);
    ASSERT_EQ(drops.size(), 200u);
    int mirrored = 0;
    for (const GameObject* drop : drops) {
        const engine::Vec3 at = drop->GetTransform().Position();
        EXPECT_GE(at.x, -6.0f);
        EXPECT_LE(at.x, 4.0f);
        // The spawner was created at y = 20 and has moved down by 5 before it drops.
        EXPECT_FLOAT_EQ(at.y, 15.0f);
        const float scaleX = drop->GetTransform().LocalScale().x;
        EXPECT_FLOAT_EQ(std::abs(scaleX), 1.0f);
        mirrored += scaleX < 0.0f ? 1 : 0;
    }
    // If half of the 200 drops are mirrored, the count is 100 with a standard deviation of about
    // 7. The bounds lie some four deviations away, so chance will hardly ever fail this.
    EXPECT_GT(mirrored, 70);
    EXPECT_LT(mirrored, 130);

    // With the first tick this makes 29 of the 30 that half a second takes, and no drop has gone
    // yet: 29 * 200 = 5800. Stepping two further leaves room for rounding in the summed time.
    Tick(28);
    EXPECT_TRUE(handle);
    EXPECT_EQ(LiveDrops(), 29u * 200u);
    Tick(2);
    EXPECT_FALSE(handle);
    EXPECT_EQ(LiveDrops(), 0u);
}

TEST_F(RainSpawnerTest, TheBandDropsOnTheTallPhoneShapesOnly) {
    // From the starting height of 20, the 9:16 screen lowers the band by 5 and the 2:3 screen by
    // 3; the other two leave it in place.
    const struct {
        int m_width;
        int m_height;
        float m_y;
    } cases[] = {{1080, 1920, 15.0f}, {640, 960, 17.0f}, {1536, 2048, 20.0f}, {1080, 2340, 20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_width) + " x " + std::to_string(c.m_height));
        engine::Screen::SetSize(c.m_width, c.m_height);
        lf::RainSpawner& spawner = MakeRain(0, 0.1f);
        Tick();
        EXPECT_FLOAT_EQ(spawner.GetTransform().Position().y, c.m_y);
        // Seven ticks in all outlast the 0.1 s duration, which is six, so this spawner is due to
        // be gone before the next case makes its own.
        Tick(6);
    }
}

TEST_F(RainSpawnerTest, WithoutDropsItStillRemovesItself) {
    const Handle<GameObject> handle = MakeRain(0, 0.25f).GetGameObject().GetHandle();
    // 0.25 s is 15 ticks: alive at 14, gone by 16.
    Tick(14);
    EXPECT_TRUE(handle);
    EXPECT_EQ(LiveDrops(), 0u);
    Tick(2);
    EXPECT_FALSE(handle);
}

class ParticleKillTest : public testsupport::EngineTest {};

TEST_F(ParticleKillTest, EachCopyRemovesItselfAfterItsParticleDuration) {
    engine::Template puff{"Puff", [](GameObject& root_) {
                              root_.AddComponent<engine::ParticleSystem>()->m_duration = 0.5f;
                              root_.AddComponent<lf::ParticleKill>();
                          }};
    const Handle<GameObject> first = Rt().Instantiate(puff).GetHandle();
    Tick(10);
    // Made ten ticks later, this copy is 21 ticks old when the first has gone at tick 31. It must
    // go by its own age, which reaches 31 at tick 41.
    const Handle<GameObject> second = Rt().Instantiate(puff).GetHandle();
    Tick(19);
    EXPECT_TRUE(first);
    Tick(2);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    Tick(10);
    EXPECT_FALSE(second);
}

TEST_F(ParticleKillTest, AnEffectWithoutParticlesIsReportedAndRemovedAtOnce) {
    engine::SetLogCapture(true);
    engine::Template broken{"Broken",
                            [](GameObject& root_) { root_.AddComponent<lf::ParticleKill>(); }};
    const Handle<GameObject> handle = Rt().Instantiate(broken).GetHandle();
    // There is no duration to wait for, so a single tick has to be enough.
    Tick();
    EXPECT_FALSE(handle);
    EXPECT_NE(std::string(engine::CapturedLog()).find("no particle system"), std::string::npos);
}

}  // namespace

// The field of the game scene as it is built: grass, walls and the view.
#include <vector>

#include "GameSceneFixture.h"
#include "engine/render/ParticleSystem.h"

namespace {

class SceneFieldTest : public playtest::GameSceneTest {};

TEST_F(SceneFieldTest, FreshGrassSparklesWhenToldAndEatenGrassDoesNot) {
    LoadLevel(1);
    const std::vector<lf::Grass*> tiles = Rt().FindObjectsOfType<lf::Grass>();
    ASSERT_GE(tiles.size(), 2u);
    lf::Grass& fresh = *tiles[0];
    lf::Grass& eaten = *tiles[1];
    ASSERT_NE(fresh.m_sparkles.Get(), nullptr);
    EXPECT_FALSE(fresh.m_sparkles.Get()->IsPlaying());  // still until asked
    eaten.Eat();

    fresh.Sparkle();
    eaten.Sparkle();
    Tick(3);
    EXPECT_GT(fresh.m_sparkles.Get()->ParticleCount(), 0);
    EXPECT_FALSE(eaten.m_sparkles.Get()->IsPlaying());
    EXPECT_EQ(eaten.m_sparkles.Get()->ParticleCount(), 0);
}

}  // namespace

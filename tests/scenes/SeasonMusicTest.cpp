#include <string>

#include "engine/audio/AudioDevice.h"
#include "support/GameSceneFixture.h"

namespace {

// The music a level starts, as the device heard it: the last looping clip begun.
std::string LastTrack() {
    const auto& played = engine::AudioDevice::Current().Played();
    for (auto it = played.rbegin(); it != played.rend(); ++it) {
        if (!it->m_oneShot) {
            return it->m_clip;
        }
    }
    return "";
}

class SeasonMusicTest : public testsupport::GameSceneTest {};

// Each story level plays the track of the season its art and lose line belong to.
TEST_F(SeasonMusicTest, EveryLevelPlaysItsSeasonsTrack) {
    const struct {
        int level;
        const char* track;
    } kCases[] = {
        {1, "levelWinter"},  {2, "levelWinter"},  {3, "levelSpring"},  {4, "levelSpring"},
        {5, "levelSummer"},  {6, "levelSummer"},  {7, "levelSummer"},  {8, "levelSummer"},
        {9, "levelAutumn"},  {10, "levelAutumn"}, {11, "levelAutumn"}, {12, "levelWinter"},
        {13, "levelWinter"}, {14, "levelWinter"}, {15, "levelSpring"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LoadLevel(c.level);
        EXPECT_EQ(LastTrack(), c.track);
    }
}

}  // namespace

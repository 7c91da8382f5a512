#include <vector>

#include "lumenfold/audio/AudioAssembly.h"
#include "support/AudioFixture.h"

namespace {

using lf::SoundManager;

class AudioAssemblyTest : public testsupport::AudioGameTest {};

// Renders the real effects (quick); the music is left out as it takes about a second.
TEST_F(AudioAssemblyTest, EverySlotGetsItsOwnBankSoundRenderedOnce) {
    auto* sounds = Rt().CreateObject("sounds").AddComponent<SoundManager>();
    lf::FillSoundSlots(*sounds);
    std::vector<engine::AudioClipPtr> first;
    for (int i = 0; i < SoundManager::kSlotCount; ++i) {
        first.push_back(sounds->Slot(i).m_clip);
        sounds->Slot(i).m_clip.reset();
    }
    lf::FillSoundSlots(*sounds);  // as the next scene does
    for (int i = 0; i < SoundManager::kSlotCount; ++i) {
        const auto& clip = sounds->Slot(i).m_clip;
        ASSERT_NE(clip, nullptr) << testsupport::kSlotNames[i];
        EXPECT_EQ(clip->Name(), testsupport::kSlotNames[i]);
        EXPECT_GT(clip->Length(), 0.0f) << clip->Name();
        EXPECT_EQ(clip, first[static_cast<size_t>(i)]) << clip->Name();
    }
}

}  // namespace

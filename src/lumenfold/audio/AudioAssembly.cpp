#include "lumenfold/audio/AudioAssembly.h"

#include "engine/audio/AudioDevice.h"
#include "lumenfold/audio/SoundBank.h"
#include "lumenfold/audio/SoundManager.h"

namespace lf {
namespace {

struct Bank {
    std::vector<engine::AudioClipPtr> m_sounds;
    std::vector<engine::AudioClipPtr> m_music;
};

// Made once and shared by every later scene. Nothing is rendered here: a clip renders when a
// device first needs it, so start-up and headless runs wait for no synthesis.
const Bank& Clips() {
    static const Bank bank = [] {
        Bank out;
        for (int i = 0; i < static_cast<int>(SoundId::Count); ++i) {
            out.m_sounds.push_back(MakeSound(static_cast<SoundId>(i)));
        }
        for (int i = 0; i < static_cast<int>(MusicId::Count); ++i) {
            out.m_music.push_back(MakeMusic(static_cast<MusicId>(i)));
        }
        return out;
    }();
    return bank;
}

}  // namespace

static_assert(static_cast<int>(SoundId::Count) == SoundManager::kSlotCount,
              "every sound slot needs a clip");

void FillSoundSlots(SoundManager& manager_) {
    const auto& clips = Clips().m_sounds;
    for (int i = 0; i < SoundManager::kSlotCount; ++i) {
        manager_.Slot(i).m_clip = clips[static_cast<size_t>(i)];
        // Effects are short: a device that plays samples gets them ready before the first hit.
        engine::AudioDevice::Current().Prepare(clips[static_cast<size_t>(i)]);
    }
}

std::vector<engine::AudioClipPtr> MakeMusicTracks() {
    return Clips().m_music;
}

}  // namespace lf

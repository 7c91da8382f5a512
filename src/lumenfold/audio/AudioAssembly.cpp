#include "lumenfold/audio/AudioAssembly.h"

#include "lumenfold/audio/SoundBank.h"
#include "lumenfold/audio/SoundManager.h"

namespace lf {
namespace {

const std::vector<engine::AudioClipPtr>& SoundClips() {
    static const std::vector<engine::AudioClipPtr> clips = [] {
        std::vector<engine::AudioClipPtr> out;
        for (int i = 0; i < static_cast<int>(SoundId::Count); ++i) {
            out.push_back(MakeSound(static_cast<SoundId>(i)));
        }
        return out;
    }();
    return clips;
}

const std::vector<engine::AudioClipPtr>& MusicClips() {
    static const std::vector<engine::AudioClipPtr> clips = [] {
        std::vector<engine::AudioClipPtr> out;
        for (int i = 0; i < static_cast<int>(MusicId::Count); ++i) {
            out.push_back(MakeMusic(static_cast<MusicId>(i)));
        }
        return out;
    }();
    return clips;
}

}  // namespace

static_assert(static_cast<int>(SoundId::Count) == SoundManager::kSlotCount,
              "every sound slot needs a clip");

void FillSoundSlots(SoundManager& manager_) {
    const auto& clips = SoundClips();
    for (int i = 0; i < SoundManager::kSlotCount; ++i) {
        manager_.Slot(i).m_clip = clips[static_cast<size_t>(i)];
    }
}

std::vector<engine::AudioClipPtr> MakeMusicTracks() {
    return MusicClips();
}

}  // namespace lf

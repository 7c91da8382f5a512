#include "lumenfold/audio/AudioAssembly.h"

#include <future>

#include "lumenfold/audio/SoundBank.h"
#include "lumenfold/audio/SoundManager.h"

namespace lf {
namespace {

struct Bank {
    std::vector<engine::AudioClipPtr> m_sounds;
    std::vector<engine::AudioClipPtr> m_music;
};

// Every clip renders on its own thread: each render is independent and
// deterministic, and this is most of the start-up time.
const Bank& Clips() {
    static const Bank bank = [] {
        std::vector<std::future<engine::AudioClipPtr>> sounds;
        std::vector<std::future<engine::AudioClipPtr>> music;
        for (int i = 0; i < static_cast<int>(MusicId::Count); ++i) {
            music.push_back(std::async(std::launch::async, [i] { return MakeMusic(static_cast<MusicId>(i)); }));
        }
        for (int i = 0; i < static_cast<int>(SoundId::Count); ++i) {
            sounds.push_back(std::async(std::launch::async, [i] { return MakeSound(static_cast<SoundId>(i)); }));
        }
        Bank out;
        for (auto& f : sounds) {
            out.m_sounds.push_back(f.get());
        }
        for (auto& f : music) {
            out.m_music.push_back(f.get());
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
    }
}

std::vector<engine::AudioClipPtr> MakeMusicTracks() {
    return Clips().m_music;
}

}  // namespace lf

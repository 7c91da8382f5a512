/*
 * Opens the sound device and lets SDL_mixer's audio thread pull finished blocks from a Mixer
 * through the music hook. The playback calls forward to that same Mixer, which is therefore shared
 * between the calling thread and the audio thread. Opening runs in a fixed order: subsystem,
 * device, query of the real format, mixer, hook; closing undoes it from the hook backwards.
 */
#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr int kOutChannels = 2;
constexpr int kChunkFrames = 1024;

// SDL_mixer's music hook hands us the whole output block; its own channels stay unused,
// so everything that sounds goes through the one bus with its limiter.
void RenderBlock(void* mixer_, Uint8* stream_, int bytes_) {
    auto& mixer = *static_cast<Mixer*>(mixer_);
    // A frame is one 16-bit sample for each channel: 4096 bytes in stereo make 4096 / (2 * 2) =
    // 1024 frames.
    const size_t frames =
        static_cast<size_t>(bytes_) / (sizeof(int16_t) * static_cast<size_t>(mixer.Channels()));
    mixer.Render(reinterpret_cast<int16_t*>(stream_), frames);
}

}  // namespace

// Owns the open device as well as the mixer. The destructor body runs before m_mixer is destroyed,
// which is what keeps the hook's pointer valid until it is removed.
struct SdlAudio::Impl {
    std::unique_ptr<Mixer> m_mixer;

    ~Impl() {
        // The device stops pulling before the mixer it pulls from goes.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("no audio device (") + SDL_GetError() + "); the game runs silent");
        return nullptr;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kOutChannels, kChunkFrames) != 0) {
        LogWarning(std::string("no audio device (") + Mix_GetError() + "); the game runs silent");
        // No Impl exists yet to undo the subsystem start, so this path does it by hand.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Created before the format check so that an early return from here on closes the device
    // through its destructor.
    auto impl = std::make_unique<Impl>();
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    // The device may open with another rate or channel count than asked for, so the mixer is built
    // from what is reported here.
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS || rate <= 0 || channels <= 0) {
        LogWarning("the audio device refused 16-bit output; the game runs silent");
        return nullptr;  // Impl closes the device
    }
    Mix_AllocateChannels(0);
    impl->m_mixer = std::make_unique<Mixer>(rate, channels);
    // Hooked last: the audio thread may call RenderBlock at once and needs a complete mixer.
    Mix_HookMusic(RenderBlock, impl->m_mixer.get());
    return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(impl)));
}

SdlAudio::SdlAudio(std::unique_ptr<Impl> impl_) : m_impl(std::move(impl_)) {
}

SdlAudio::~SdlAudio() {
    // Another device may have become current since, and that one is left in place. This runs
    // before m_impl goes, so the global does not point at a device being torn down.
    if (&AudioDevice::Current() == this) {
        AudioDevice::SetCurrent(nullptr);
    }
}

int SdlAudio::Play(const AudioClipPtr& clip_, float volume_, float pitch_, bool loop_,
                   bool oneShot_) {
    return m_impl->m_mixer->Play(clip_, volume_, pitch_, loop_, oneShot_);
}

void SdlAudio::Stop(int voice_) {
    m_impl->m_mixer->Stop(voice_);
}

void SdlAudio::SetVolume(int voice_, float volume_) {
    m_impl->m_mixer->SetVolume(voice_, volume_);
}

bool SdlAudio::IsPlaying(int voice_) const {
    return m_impl->m_mixer->IsPlaying(voice_);
}

const std::vector<AudioDevice::PlayRecord>& SdlAudio::Played() const {
    return m_impl->m_mixer->Played();
}

int SdlAudio::OutputRate() const {
    return m_impl->m_mixer->Rate();
}
int SdlAudio::OutputChannels() const {
    return m_impl->m_mixer->Channels();
}

}  // namespace engine

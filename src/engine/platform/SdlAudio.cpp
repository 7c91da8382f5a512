/*
 * Turns a clip into a playing mixer channel and gives the caller a voice number to steer it by.
 * Play fetches or builds the converted samples in Impl's cache, picks an idle channel, and notes
 * in m_channelVoice which voice that channel now carries. Stop, SetVolume and IsPlaying go the
 * other way, from voice to channel, and do nothing for a voice whose channel has been taken over.
 * Open must succeed first, since the cache is converted to the rate and channel count the mixer
 * reports.
 */
#include "engine/platform/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr int kOutChannels = 2;
constexpr int kChunkFrames = 1024;

// Pitch is baked in at conversion, so keep the number of variants per clip small.
int PitchKey(float pitch_) {
    // NaN would pass through clamp and infinity would land on a limit, so both count as normal
    // pitch. Keys run from 10 to 400: 1.234 gives 123, and 9.0 gives 400.
    const float clamped = std::clamp(std::isfinite(pitch_) ? pitch_ : 1.0f, 0.1f, 4.0f);
    return static_cast<int>(std::lround(clamped * 100.0f));
}

int MixVolume(float volume_) {
    // SDL_mixer's scale ends at 128, so 0.5 gives 64. A negative value would make Mix_Volume only
    // query, hence the clamp.
    return static_cast<int>(std::lround(std::clamp(volume_, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Linear resampling is plenty for short effects and synthesised music.
std::vector<int16_t> SdlAudio::ConvertClip(const AudioClip& clip_, int outRate_, int outChannels_,
                                           float pitch_) {
    const std::vector<float>& src = clip_.Samples();
    const size_t srcFrames = clip_.FrameCount();
    const size_t srcChannels = static_cast<size_t>(clip_.Channels());
    if (srcFrames == 0 || outRate_ <= 0 || outChannels_ <= 0 || clip_.SampleRate() <= 0) {
        return {};
    }
    // Rounded just as the cache key is, so one key stands for one exact result.
    const double pitch = PitchKey(pitch_) / 100.0;
    // Source frames passed per output frame. A 22050 Hz clip at pitch 1 for 44100 Hz output steps
    // by 0.5, so 100 frames become 200; at pitch 2 the step is 1 and 100 come out.
    const double step = static_cast<double>(clip_.SampleRate()) * pitch / outRate_;
    const size_t outFrames = static_cast<size_t>(std::ceil(static_cast<double>(srcFrames) / step));
    const size_t channels = static_cast<size_t>(outChannels_);
    std::vector<int16_t> out(outFrames * channels, 0);

    auto at = [&](size_t frame_, size_t channel_) { return src[frame_ * srcChannels + channel_]; };
    auto read = [&](size_t frame_, size_t outChannel_) -> float {
        if (srcChannels == 1) {
            return outChannel_ < 2 ? at(frame_, 0) : 0.0f;
        }
        // A mono output averages the source channels; a sum could go past full scale.
        if (channels == 1) {
            float sum = 0.0f;
            for (size_t c = 0; c < srcChannels; ++c) {
                sum += at(frame_, c);
            }
            return sum / static_cast<float>(srcChannels);
        }
        // Surround outputs get the front pair only.
        return outChannel_ < std::min<size_t>(srcChannels, 2) ? at(frame_, outChannel_) : 0.0f;
    };

    for (size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * step;
        const size_t i0 = std::min(static_cast<size_t>(position), srcFrames - 1);
        // Past the last source frame there is nothing to blend towards, so it is held: with 100
        // frames and step 0.5, output 199 sits at 99.5 and reads frame 99 twice.
        const size_t i1 = std::min(i0 + 1, srcFrames - 1);
        const float frac = static_cast<float>(position - static_cast<double>(i0));
        for (size_t c = 0; c < channels; ++c) {
            const float a = read(i0, c);
            const float value = a + (read(i1, c) - a) * frac;
            // Clamped before scaling, as a louder sample would not fit 16 bits.
            out[i * channels + c] =
                static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
        }
    }
    return out;
}

struct SdlAudio::Impl {
    struct Converted {
        AudioClipPtr m_clip;  // held so the key's address is never reused by another clip
        // The chunk plays straight from this buffer, so it must not be resized or freed while
        // m_chunk exists. Map nodes stay put when others are added.
        std::vector<int16_t> m_pcm;
        Mix_Chunk* m_chunk = nullptr;
    };

    int m_rate = kRate;
    int m_channels = kOutChannels;
    int m_nextVoice = 1;
    bool m_warnedBusy = false;
    // The voice last started on each channel, 0 for none. A sound that ends by itself leaves its
    // number here until the channel is reused.
    std::vector<int> m_channelVoice = std::vector<int>(kChannels, 0);
    std::map<std::pair<const AudioClip*, int>, Converted> m_cache;

    ~Impl() {
        // Order matters: channels stop before their chunks go, chunks before the samples they
        // point to, and the mixer closes before the audio subsystem.
        Mix_HaltChannel(-1);
        for (auto& [key, converted] : m_cache) {
            if (converted.m_chunk != nullptr) {
                Mix_FreeChunk(converted.m_chunk);
            }
        }
        m_cache.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip_, float pitch_) {
        const int pitchKey = PitchKey(pitch_);
        auto [it, added] = m_cache.try_emplace({clip_.get(), pitchKey});
        Converted& converted = it->second;
        // A clip that converts to nothing stays cached with a null chunk, so it is not converted
        // again on later calls.
        if (added) {
            converted.m_clip = clip_;
            converted.m_pcm = ConvertClip(*clip_, m_rate, m_channels, pitchKey / 100.0f);
            if (!converted.m_pcm.empty()) {
                converted.m_chunk = Mix_QuickLoad_RAW(
                    reinterpret_cast<Uint8*>(converted.m_pcm.data()),
                    static_cast<Uint32>(converted.m_pcm.size() * sizeof(int16_t)));
            }
        }
        return converted.m_chunk;
    }

    int ChannelOf(int voice_) const {
        // Zero marks unused channels in the table, so searching for it would find one of them.
        if (voice_ == 0) {
            return -1;
        }
        auto it = std::find(m_channelVoice.begin(), m_channelVoice.end(), voice_);
        return it == m_channelVoice.end() ? -1 : static_cast<int>(it - m_channelVoice.begin());
    }
};

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("no audio device (") + SDL_GetError() + "); the game runs silent");
        return nullptr;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kOutChannels, kChunkFrames) != 0) {
        LogWarning(std::string("no audio device (") + Mix_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    Uint16 format = 0;
    // The mixer may open with another rate or channel count than requested. Impl already exists
    // here, so its destructor cleans up on the failure path below.
    Mix_QuerySpec(&impl->m_rate, &format, &impl->m_channels);
    if (format != AUDIO_S16SYS || impl->m_rate <= 0 || impl->m_channels <= 0) {
        LogWarning("the audio device refused 16-bit output; the game runs silent");
        return nullptr;  // Impl closes the mixer
    }
    // SDL_mixer starts with fewer channels than Play's search goes through.
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(impl)));
}

SdlAudio::SdlAudio(std::unique_ptr<Impl> impl_) : m_impl(std::move(impl_)) {
}

SdlAudio::~SdlAudio() {
    // Unregisters before m_impl is destroyed, so the current device never refers to a dead object.
    if (&AudioDevice::Current() == this) {
        AudioDevice::SetCurrent(nullptr);
    }
}

int SdlAudio::Play(const AudioClipPtr& clip_, float volume_, float pitch_, bool loop_,
                   bool /*oneShot_*/) {
    if (!clip_) {
        return 0;
    }
    Mix_Chunk* chunk = m_impl->ChunkFor(clip_, pitch_);
    if (chunk == nullptr) {
        return 0;
    }
    // Our own pick of a free channel, so its volume is set before the first sample mixes.
    int channel = -1;
    for (int c = 0; c < kChannels; ++c) {
        if (Mix_Playing(c) == 0) {
            channel = c;
            break;
        }
    }
    if (channel < 0) {
        if (!m_impl->m_warnedBusy) {
            m_impl->m_warnedBusy = true;
            LogWarning("all audio channels busy; extra sounds are dropped");
        }
        return 0;
    }
    Mix_Volume(channel, MixVolume(volume_));
    if (Mix_PlayChannel(channel, chunk, loop_ ? -1 : 0) < 0) {
        return 0;
    }
    // Numbers go up from 1, so a handle to an ended sound does not match the next sound on its
    // channel.
    const int voice = m_impl->m_nextVoice++;
    m_impl->m_channelVoice[static_cast<size_t>(channel)] = voice;
    return voice;
}

void SdlAudio::Stop(int voice_) {
    const int channel = m_impl->ChannelOf(voice_);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        // Forgets the voice at once; a second Stop finds no channel.
        m_impl->m_channelVoice[static_cast<size_t>(channel)] = 0;
    }
}

void SdlAudio::SetVolume(int voice_, float volume_) {
    const int channel = m_impl->ChannelOf(voice_);
    if (channel >= 0) {
        // May reach a channel whose sound has ended; harmless, since Play sets the volume anew
        // before reuse.
        Mix_Volume(channel, MixVolume(volume_));
    }
}

bool SdlAudio::IsPlaying(int voice_) const {
    const int channel = m_impl->ChannelOf(voice_);
    // The table alone is not enough, as ended sounds keep their entry.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

const std::vector<AudioDevice::PlayRecord>& SdlAudio::Played() const {
    static const std::vector<PlayRecord> none;
    return none;
}

int SdlAudio::OutputRate() const {
    return m_impl->m_rate;
}
int SdlAudio::OutputChannels() const {
    return m_impl->m_channels;
}

}  // namespace engine

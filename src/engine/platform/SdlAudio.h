#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Sound through SDL_mixer: 44.1 kHz 16-bit stereo, 32 channels. Each clip is converted once
// (per pitch) to the mixer's format and kept for the run. Main thread only.
class SdlAudio : public AudioDevice {
public:
    static constexpr int kChannels = 32;

    // Null, after one warning line, when there is no audio device; the game then stays silent.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // 0 when the clip is empty or every channel is busy.
    int Play(const AudioClipPtr& clip_, float volume_, float pitch_, bool loop_,
             bool oneShot_) override;
    void Stop(int voice_) override;
    void SetVolume(int voice_, float volume_) override;
    bool IsPlaying(int voice_) const override;
    // The mixer keeps no history; always empty.
    const std::vector<PlayRecord>& Played() const override;

    // A clip as 16-bit interleaved frames for the given output, resampled so that pitch_
    // plays it faster and higher. Mono goes to both front channels.
    static std::vector<int16_t> ConvertClip(const AudioClip& clip_, int outRate_, int outChannels_,
                                            float pitch_);

    // What the mixer actually opened with.
    int OutputRate() const;
    int OutputChannels() const;

private:
    struct Impl;
    explicit SdlAudio(std::unique_ptr<Impl> impl_);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine

#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {

// Sound out through SDL_mixer's device at 44.1 kHz 16-bit stereo, fed by our own Mixer
// (headroom and a limiter on the master bus), which SDL pulls on its audio thread.
class SdlAudio : public AudioDevice {
public:
    static constexpr int kChannels = Mixer::kVoices;

    // Null, after one warning line, when there is no audio device; the game then stays silent.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // 0 when the clip is empty or every voice is busy.
    int Play(const AudioClipPtr& clip_, float volume_, float pitch_, bool loop_,
             bool oneShot_) override;
    void Stop(int voice_) override;
    void SetVolume(int voice_, float volume_) override;
    bool IsPlaying(int voice_) const override;
    // The mixer keeps no history; always empty.
    const std::vector<PlayRecord>& Played() const override;

    // What the device actually opened with.
    int OutputRate() const;
    int OutputChannels() const;

private:
    struct Impl;
    explicit SdlAudio(std::unique_ptr<Impl> impl_);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine

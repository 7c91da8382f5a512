#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {

// Sound out through SDL's audio device at 44.1 kHz 16-bit stereo, fed by our own Mixer
// (headroom and a limiter on the master bus), which SDL pulls on its audio thread.
class SdlAudio : public AudioDevice {
public:
    static constexpr int kChannels = Mixer::kVoices;

    // Opens the device on a worker and returns at once, so a slow or missing sound card never
    // holds up the window. Until the device plays, music and loops wait for it and one-shots
    // are dropped (a late hit sounds wrong); when it cannot open, one warning line says so and
    // the game runs silent, its plays timed as the headless recorder times them.
    // With endsWithProcess_ the audio subsystem is not quit when the device goes: the process
    // exit takes it down without waiting on the driver's threads.
    static std::unique_ptr<SdlAudio> OpenInBackground(bool endsWithProcess_ = false);
    // Opens and waits: null, after one warning line, when there is no audio device.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Waits for the open to finish; true when the device plays.
    bool WaitUntilOpen() const;

    // 0 when the clip is empty or every voice is busy.
    int Play(const AudioClipPtr& clip_, float volume_, float pitch_, bool loop_,
             bool oneShot_) override;
    void Stop(int voice_) override;
    void SetVolume(int voice_, float volume_) override;
    bool IsPlaying(int voice_) const override;
    // The mixer keeps no history; empty while there is a device.
    const std::vector<PlayRecord>& Played() const override;

    // What the mixer renders; SDL converts it when the device wants another format.
    int OutputRate() const;
    int OutputChannels() const;

private:
    struct Impl;
    explicit SdlAudio(std::unique_ptr<Impl> impl_);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine

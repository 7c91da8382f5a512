#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// What actually makes sound: our mixer on SDL's audio device, or the headless
// recorder. Voices are numbered; 0 means none.
class AudioDevice {
public:
    // What the headless device heard, for tests.
    struct PlayRecord {
        std::string m_clip;
        float m_volume = 1.0f;  // effective, source volume times one-shot scale, 0 when muted
        double m_time = 0.0;    // game seconds
        bool m_loop = false;
        bool m_oneShot = false;
    };

    virtual ~AudioDevice() = default;
    virtual int Play(const AudioClipPtr& clip_, float volume_, float pitch_, bool loop_,
                     bool oneShot_) = 0;
    virtual void Stop(int voice_) = 0;
    virtual void SetVolume(int voice_, float volume_) = 0;
    virtual bool IsPlaying(int voice_) const = 0;
    virtual const std::vector<PlayRecord>& Played() const = 0;
    // Gets a clip's samples ready ahead of its first play, off the game thread where the device
    // needs them; a device that plays no samples does nothing.
    virtual void Prepare(const AudioClipPtr& /*clip_*/) {}

    // The device in use; a recorder when none was set.
    static AudioDevice& Current();
    static void SetCurrent(AudioDevice* device_);
};

}  // namespace engine

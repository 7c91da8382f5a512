#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays nothing: records what was asked for and keeps voices "playing" for their clip's length
// in game time, so tests and machines without a sound card see the same timeline.
class HeadlessAudio : public AudioDevice {
public:
    int Play(const AudioClipPtr& clip_, float volume_, float pitch_, bool loop_,
             bool oneShot_) override;
    void Stop(int voice_) override;
    void SetVolume(int voice_, float volume_) override;
    bool IsPlaying(int voice_) const override;
    // The most recent plays, oldest first: at least the last kMaxRecords / 2.
    static constexpr size_t kMaxRecords = 4096;
    const std::vector<PlayRecord>& Played() const override { return m_played; }

    // Voices still sounding, of one clip or (empty name) of all.
    int PlayingCount(const std::string& clip_ = "") const;
    // The volume the latest sounding voice of a clip plays at now; -1 when none sounds.
    float VolumeOf(const std::string& clip_) const;
    void ClearRecords() { m_played.clear(); }

private:
    struct Voice {
        std::string m_clip;
        double m_start = 0.0;
        double m_length = 0.0;
        float m_volume = 1.0f;
        bool m_loop = false;
    };

    bool Alive(const Voice& voice_) const;

    std::vector<PlayRecord> m_played;
    std::map<int, Voice> m_voices;
};

}  // namespace engine

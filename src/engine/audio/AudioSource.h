#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one main clip (looping or not) plus any number of one-shots on the current device.
// Volume and mute reach what is already playing; a muted source keeps playing silently.
class AudioSource : public Component {
public:
    AudioClipPtr m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;  // 0..1
    float m_pitch = 1.0f;   // taken when a clip starts
    bool m_mute = false;

    ~AudioSource() override;

    // Restarts m_clip from its beginning, dropping what the main clip played before.
    void Play();
    // Makes clip_ the main clip and starts it from its beginning, fading in over seconds_
    // while what played before fades out; with nothing playing it simply plays.
    void CrossFade(AudioClipPtr clip_, bool loop_, float seconds_);
    // Stops the main clip (and one fading out); one-shots play on.
    void Stop();
    bool IsPlaying() const;
    // On top of whatever plays, at m_volume x volumeScale_; Play and Stop leave it alone.
    void PlayOneShot(const AudioClipPtr& clip_, float volumeScale_ = 1.0f);

    void SetVolume(float volume_);
    void SetMute(bool mute_);
    void SetPitch(float pitch_) { m_pitch = pitch_; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        int m_voice;
        float m_scale;
    };

    float Effective(float scale_) const;
    // Pushes the current volume and mute to every live voice.
    void ApplyVolume();
    void StopAll();
    // Equal-power gains of the incoming and outgoing clip, 1 and 0 once a fade is over.
    float FadeIn() const;
    float FadeOut() const;

    int m_voice = 0;
    int m_fadingVoice = 0;  // the clip before, on its way out
    float m_fadeSeconds = 0.0f;
    float m_fadeAt = 0.0f;
    std::vector<OneShot> m_oneShots;
    float m_appliedVolume = 1.0f;
    bool m_appliedMute = false;
};

}  // namespace engine

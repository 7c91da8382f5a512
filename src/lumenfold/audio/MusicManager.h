#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "lumenfold/audio/AudioManager.h"

namespace lf {

// Plays one music track at a time for the whole run. Every scene carries one; the first
// survives and later copies only hand it their track and list.
class MusicManager : public AudioManager {
public:
    static inline MusicManager* Instance = nullptr;
    static constexpr float kCrossFadeSeconds = 1.5f;

    engine::AudioClipPtr m_musicTrack;           // what this scene asks for
    std::vector<engine::AudioClipPtr> m_tracks;  // selectable by number

    void Awake() override;
    void OnDestroy() override;

    // The clip already held is left running, so scenes sharing a track play it seamlessly;
    // another one crossfades in over what played.
    void ChangeMusic(engine::AudioClipPtr track_, bool loop_);
    void PickMusic(int track_, bool loop_);
    void ChangePitch(float pitch_);
};

}  // namespace lf

/*
 * Keeps one music player alive across scene loads and steers which clip its source plays. The
 * first Awake claims Instance; a later one passes on its track and list, then removes its own
 * object.
 */
#include "lumenfold/audio/MusicManager.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace lf {

void MusicManager::Awake() {
    engine::Runtime& runtime = *engine::Runtime::Instance;
    if (Instance != nullptr && Instance != this) {
        // The track is copied and the list moved, both before the destroy, after which no member
        // of this object may be touched.
        Instance->ChangeMusic(m_musicTrack, true);
        Instance->m_tracks = std::move(m_tracks);
        runtime.DestroyImmediate(GetGameObject());
        return;
    }
    Instance = this;
    runtime.DontDestroyOnLoad(GetGameObject());
    TakeSource();
    ChangeMusic(m_musicTrack, true);
}

void MusicManager::OnDestroy() {
    // A copy removed in Awake must not clear the survivor's pointer on its way out.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void MusicManager::ChangeMusic(engine::AudioClipPtr track_, bool loop_) {
    engine::AudioSource* source = m_audio.Get();
    if (source == nullptr || track_ == source->m_clip) {
        return;
    }
    // One track melts into the next rather than cutting off.
    source->CrossFade(std::move(track_), loop_, kCrossFadeSeconds);
}

void MusicManager::PickMusic(int track_, bool loop_) {
    if (track_ < 0 || static_cast<size_t>(track_) >= m_tracks.size()) {
        engine::LogWarning("music track " + std::to_string(track_) + " is not in the list of " +
                           std::to_string(m_tracks.size()) + "; the music carries on");
        return;
    }
    ChangeMusic(m_tracks[static_cast<size_t>(track_)], loop_);
}

void MusicManager::ChangePitch(float pitch_) {
    if (engine::AudioSource* source = m_audio.Get()) {
        source->SetPitch(pitch_);
    }
}

}  // namespace lf

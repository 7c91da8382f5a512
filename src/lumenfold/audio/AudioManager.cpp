/*
 * Drives one audio source and keeps a mute button in step with it; the source holds the mute
 * state, and volume and mute changes pass the source by when its handle is empty.
 */
#include "lumenfold/audio/AudioManager.h"

#include "engine/core/GameObject.h"
#include "lumenfold/audio/MuteButton.h"

namespace lf {

void AudioManager::TakeSource() {
    engine::AudioSource* source = GetGameObject().GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = GetGameObject().AddComponent<engine::AudioSource>();
    }
    m_audio = source;
}

void AudioManager::ChangeVolume(float volume_) {
    if (engine::AudioSource* source = m_audio.Get()) {
        source->SetVolume(volume_);
    }
}

void AudioManager::SetMute(bool mute_) {
    if (engine::AudioSource* source = m_audio.Get()) {
        source->SetMute(mute_);
    }
    ShowMute(mute_);
}

void AudioManager::ToggleMute() {
    SetMute(!IsMuted());
}

void AudioManager::SetButton(MuteButton* button_) {
    m_muteButton = button_;
    ShowMute(IsMuted());
}

bool AudioManager::IsMuted() const {
    const engine::AudioSource* source = m_audio.Get();
    return source != nullptr && source->m_mute;
}

// The sprite's flag means sound on, so the mute flag is inverted: true shows the off picture.
void AudioManager::ShowMute(bool mute_) {
    if (MuteButton* button = m_muteButton.Get()) {
        button->ChangeSprite(!mute_);
    }
}

}  // namespace lf

#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace lf {

class MuteButton;

// What the music and sound managers share: their source and the mute button showing its state.
class AudioManager : public engine::Component {
public:
    engine::Handle<MuteButton> m_muteButton;
    engine::Handle<engine::AudioSource> m_audio;

    void ChangeVolume(float volume_);
    void SetMute(bool mute_);
    void ToggleMute();
    // Registers the button and shows the current state on it at once.
    void SetButton(MuteButton* button_);

    bool IsMuted() const;

protected:
    // The object's own source, added if the scene gave it none.
    void TakeSource();

private:
    void ShowMute(bool mute_);
};

}  // namespace lf

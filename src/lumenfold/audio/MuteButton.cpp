#include "lumenfold/audio/MuteButton.h"

#include "engine/core/GameObject.h"
#include "lumenfold/audio/ButtonSpriteToggle.h"
#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/audio/SoundManager.h"

namespace lf {

AudioManager* MuteButton::Manager() const {
    if (m_music) {
        return MusicManager::Instance;
    }
    return SoundManager::Instance;
}

void MuteButton::Start() {
    // A picture the scene wired (on the icon) stays; otherwise the button's own or its child's.
    if (!m_spriteToggle) {
        m_spriteToggle = GetGameObject().GetComponentInChildren<ButtonSpriteToggle>(true);
    }
    if (AudioManager* manager = Manager()) {
        manager->SetButton(this);
    }
}

void MuteButton::ToggleMute() {
    if (AudioManager* manager = Manager()) {
        manager->ToggleMute();
    }
}

void MuteButton::ChangeSprite(bool result_) {
    if (ButtonSpriteToggle* toggle = m_spriteToggle.Get()) {
        toggle->SetSprite(result_);
    }
}

}  // namespace lf

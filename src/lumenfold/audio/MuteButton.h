#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace lf {

class AudioManager;
class ButtonSpriteToggle;

// Mutes the music (m_music set) or the sound effects; its picture shows "on" while not muted.
class MuteButton : public engine::Component {
public:
    bool m_music = false;
    engine::Handle<ButtonSpriteToggle> m_spriteToggle;

    // Keeps the picture it was given, or finds one on itself or below; then registers with
    // its manager, which shows the state at once.
    void Start() override;

    void ToggleMute();
    void ChangeSprite(bool result_);

private:
    AudioManager* Manager() const;
};

}  // namespace lf

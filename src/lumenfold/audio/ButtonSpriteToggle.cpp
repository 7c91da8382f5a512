/*
 * Keeps an on/off flag and puts the matching sprite on the object's image whenever the flag is set
 * or flipped.
 */
#include "lumenfold/audio/ButtonSpriteToggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace lf {

void ButtonSpriteToggle::Awake() {
    m_renderer = GetGameObject().GetComponent<engine::Image>();
}

void ButtonSpriteToggle::ToggleSprite() {
    m_on = !m_on;
    SwitchSprite();
}

void ButtonSpriteToggle::SetSprite(bool on_) {
    m_on = on_;
    SwitchSprite();
}

void ButtonSpriteToggle::SwitchSprite() {
    // A caller may reach us before our own Awake ran.
    if (!m_renderer) {
        m_renderer = GetGameObject().GetComponent<engine::Image>();
    }
    // Without an image only m_on changes, and the next switch looks for one again.
    if (engine::Image* image = m_renderer.Get()) {
        image->SetSprite(m_on ? m_onSprite : m_offSprite);
    }
}

}  // namespace lf

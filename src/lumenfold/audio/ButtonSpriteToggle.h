#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

namespace lf {

// Shows one of two pictures on a button's image.
class ButtonSpriteToggle : public engine::Component {
public:
    engine::SpritePtr m_offSprite;
    engine::SpritePtr m_onSprite;
    engine::Handle<engine::Image> m_renderer;
    bool m_on = false;

    void Awake() override;

    void ToggleSprite();
    void SetSprite(bool on_);

protected:
    void SwitchSprite();
};

}  // namespace lf

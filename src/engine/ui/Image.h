#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite stretched over the rect, or without a sprite a rounded rectangle,
// so panels and buttons draw crisp at any size without art.
class Image : public Graphic {
public:
    static constexpr float kAutoCorner = -1.0f;
    // Corner radius in reference units; kAutoCorner rounds by 4 % of the width.
    float m_cornerRadius = kAutoCorner;
    float m_shadow = 0.0f;  // reference units
    // Fits the sprite inside the rect at its own aspect instead of stretching it.
    bool m_preserveAspect = false;

    void SetSprite(SpritePtr sprite_) { m_sprite = std::move(sprite_); }
    SpritePtr GetSprite() const { return m_sprite; }

    void Emit(DrawList& list_, const UiPlacement& place_, const UiClip& clip_) const override;

private:
    SpritePtr m_sprite;
};

}  // namespace engine

#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/Tintable.h"
#include "engine/render/WorldRenderable.h"

namespace engine {

// Draws a sprite at its transform: pivot on the position, sized by the sprite's world size
// times the lossy scale, turned with the transform.
class SpriteRenderer : public WorldRenderable, public Tintable {
public:
    SpritePtr m_sprite;
    Color m_color = Color::White();
    bool m_flipX = false;

    void Emit(DrawList& list_, const Camera& camera_) const override;

    Color GetColor() const override { return m_color; }
    void SetColor(Color color_) override { m_color = color_; }
};

}  // namespace engine

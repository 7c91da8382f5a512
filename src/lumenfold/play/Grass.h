/*
 * Declares a tile's eaten state next to the art and effects that show it.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
class ParticleSystem;
}  // namespace engine

namespace lf {

// One grass tile under the board: the caribou's food.
class Grass : public engine::Component {
public:
    bool m_eaten = false;
    bool m_justDied = false;
    int m_column = 0;
    engine::Template m_grassParticle;
    // Either sprite may be empty; the tile then keeps the picture it has.
    engine::SpritePtr m_uneatenSprite;
    engine::SpritePtr m_eatenSprite;
    // Both handles are filled in Awake and may stay empty, so users test them first.
    engine::Handle<engine::SpriteRenderer> m_renderer;
    engine::Handle<engine::ParticleSystem> m_sparkles;

    void Awake() override;

    void Eat();
    void Uneat();
    void Sparkle();
    void Freeze(bool slush_);
};

}  // namespace lf

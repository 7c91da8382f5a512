/*
 * Switches a grass tile between its eaten and uneaten picture and plays its sparkle. Awake has to
 * run first, as it finds the renderer and particles the other methods use. Without a renderer or a
 * sprite the picture stays as it is, but the eaten flag still changes.
 */
#include "lumenfold/play/Grass.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/play/PlaySound.h"

namespace lf {

void Grass::Awake() {
    m_renderer = GetGameObject().GetComponent<engine::SpriteRenderer>();
    m_sparkles = GetGameObject().GetComponentInChildren<engine::ParticleSystem>(true);
}

void Grass::Eat() {
    m_eaten = true;
    m_justDied = true;
    if (engine::SpriteRenderer* renderer = m_renderer.Get(); renderer != nullptr && m_eatenSprite) {
        renderer->m_sprite = m_eatenSprite;
    }
    PlayFieldSound(FieldSound::Crunch);
}

void Grass::Uneat() {
    m_eaten = false;
    if (engine::SpriteRenderer* renderer = m_renderer.Get();
        renderer != nullptr && m_uneatenSprite) {
        renderer->m_sprite = m_uneatenSprite;
    }
}

void Grass::Sparkle() {
    // Eaten grass does not sparkle, and neither does any grass while reduced motion is on.
    if (engine::ParticleSystem* sparkles = m_sparkles.Get();
        sparkles != nullptr && !m_eaten && !PlayOptions::MotionReduced()) {
        sparkles->Play();
    }
}

void Grass::Freeze(bool /*slush_*/) {
}

}  // namespace lf

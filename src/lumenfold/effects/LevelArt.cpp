/*
 * Switches the pictures of a story level: the camera's background and foreground get new sprites,
 * while characters are scene objects turned on and off.
 */
#include "lumenfold/effects/LevelArt.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace lf {

void LevelArt::SetArt(int level_) {
    // Hidden before the range check, so a level past the end leaves no character showing.
    for (const LevelScene& scene : m_scenes) {
        if (engine::GameObject* character = scene.m_character.Get()) {
            character->SetActive(false);
        }
    }
    if (level_ < 1) {
        level_ = 0;
    }
    // An empty m_scenes also ends here, since 0 >= 0, which keeps the index below in range.
    if (level_ >= static_cast<int>(m_scenes.size())) {
        engine::LogWarning("LevelArt: no art for level " + std::to_string(level_ + 1) + " (" +
                           std::to_string(m_scenes.size()) + " scenes set)");
        return;
    }
    const LevelScene& scene = m_scenes[static_cast<size_t>(level_)];
    if (engine::SpriteRenderer* background = m_cameraBackground.Get()) {
        background->m_sprite = scene.m_background;
    }
    if (engine::SpriteRenderer* foreground = m_cameraForeground.Get()) {
        foreground->m_sprite = scene.m_foreground;
    }
    if (engine::GameObject* character = scene.m_character.Get()) {
        character->SetActive(true);
    }
}

}  // namespace lf

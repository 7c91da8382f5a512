#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace lf {

// The pictures of one story level.
struct LevelScene {
    engine::SpritePtr m_background;
    engine::SpritePtr m_foreground;
    engine::Handle<engine::GameObject> m_character;  // an object of the scene, shown for this level
};

// Shows one story level's background, foreground and character.
class LevelArt : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> m_cameraBackground;
    engine::Handle<engine::SpriteRenderer> m_cameraForeground;
    std::vector<LevelScene> m_scenes;  // level 1 first

    // Shows entry level_ (numbered from 0; anything below 0 shows the first) and hides
    // every other character. An entry past the end is reported and leaves the pictures.
    void SetArt(int level_);
};

}  // namespace lf

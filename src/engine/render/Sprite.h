#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A picture from an SVG file under assets/, rasterised by the backend at the
// size it is drawn. m_size is its size in world units at scale 1.
struct Sprite {
    std::string m_path;  // relative to assets/, e.g. "art/brick_snow.svg"
    Vec2 m_size{1.0f, 1.0f};
    Vec2 m_pivot{0.5f, 0.5f};  // 0..1 from the bottom left
};

using SpritePtr = std::shared_ptr<const Sprite>;

inline SpritePtr MakeSprite(std::string path_, Vec2 size_ = {1.0f, 1.0f},
                            Vec2 pivot_ = {0.5f, 0.5f}) {
    return std::make_shared<const Sprite>(Sprite{std::move(path_), size_, pivot_});
}

}  // namespace engine

#pragma once

#include "engine/core/Math.h"

namespace engine {

// Anything drawn with a colour the animator and fades can change
// (sprite renderers, images, texts).
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color_) = 0;
};

}  // namespace engine

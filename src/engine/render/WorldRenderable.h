#pragma once

#include "engine/core/Component.h"

namespace engine {

class Camera;
struct DrawList;

// Something drawn in the world through the camera (sprites, particles).
// Drawn by sorting order, then creation order.
class WorldRenderable : public Component {
public:
    int m_sortingOrder = 0;

    virtual void Emit(DrawList& list_, const Camera& camera_) const = 0;
};

}  // namespace engine

#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// An axis-aligned box in the object's frame; size and offset scale with the transform.
class BoxCollider2D : public Collider2D {
public:
    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size_);

    std::optional<ColliderShape> ScaledShape(Vec2 lossyScale_) const override;

private:
    Vec2 m_size{1.0f, 1.0f};
};

}  // namespace engine

/*
 * Turns size, offset and transform scale into a box in the body's frame, and reports size changes
 * through ShapeChanged.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {

void BoxCollider2D::SetSize(Vec2 size_) {
    m_size = size_;
    ShapeChanged();
}

std::optional<ColliderShape> BoxCollider2D::ScaledShape(Vec2 lossyScale_) const {
    // Extents stay positive under a mirrored scale: size 1 x 1 at scale (-2, 1) gives half extents
    // (1, 0.5).
    const Vec2 half{std::fabs(m_size.x * lossyScale_.x) * 0.5f,
                    std::fabs(m_size.y * lossyScale_.y) * 0.5f};
    // Box2D cannot mass or collide a box without area.
    constexpr float kMinHalfExtent = 1.0e-4f;
    // The negated comparisons also turn away NaN.
    if (!(half.x >= kMinHalfExtent) || !(half.y >= kMinHalfExtent) || !std::isfinite(half.x) ||
        !std::isfinite(half.y)) {
        return std::nullopt;
    }
    const Vec2 center{Offset().x * lossyScale_.x, Offset().y * lossyScale_.y};
    return ColliderShape{center, half};
}

}  // namespace engine

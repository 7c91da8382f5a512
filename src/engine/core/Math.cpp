/*
 * Converts between degrees and a z-axis quaternion through the half angle, and blends colors
 * channel by channel.
 */
#include "engine/core/Math.h"

namespace engine {

Quaternion Quaternion::FromDegrees(float degrees_) {
    const float half = degrees_ * kDegToRad * 0.5f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

// The half angle comes back within 180 degrees either way, so 270 reads back as 270 but 400 as
// -320.
float Quaternion::Degrees() const {
    return 2.0f * std::atan2(z, w) * kRadToDeg;
}

Color Color::Lerp(Color a_, Color b_, float t_) {
    t_ = Clamp01(t_);
    return {engine::Lerp(a_.r, b_.r, t_), engine::Lerp(a_.g, b_.g, t_),
            engine::Lerp(a_.b, b_.b, t_), engine::Lerp(a_.a, b_.a, t_)};
}

}  // namespace engine

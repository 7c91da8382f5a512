#pragma once

namespace lf {

// One row of a camera-fit table.
struct OrthoSize {
    float m_aspectRatio = 0.0f;  // screen width / height, as the platform reports it
    float m_cameraOrtho = 5.0f;  // half the visible height, world units
};

}  // namespace lf

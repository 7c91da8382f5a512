#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace lf {

struct Ray {
    engine::Vec3 m_origin;
    engine::Vec3 m_direction;
};

// A probe source for the weather on every block and grass tile, and the one ray probe of play.
class Raycaster : public engine::Component {
public:
    bool m_no = false;  // done for the current weather pass

    // The nearest collider on the masked layers within length_, never the one the ray starts
    // in. The colour is for development views only.
    static std::optional<engine::RaycastHit2D> SendRaycast(Ray ray_, float length_, uint32_t m_mask,
                                                           engine::Color color_);
};

}  // namespace lf

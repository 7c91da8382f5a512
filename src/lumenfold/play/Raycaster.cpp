/*
 * Casts a ray against the running engine's 2D physics, using the x and y parts of its origin and
 * direction; with no engine running it reports no hit.
 */
#include "lumenfold/play/Raycaster.h"

#include "engine/core/Runtime.h"

namespace lf {

std::optional<engine::RaycastHit2D> Raycaster::SendRaycast(Ray ray_, float length_, uint32_t m_mask,
                                                           engine::Color /*color_*/) {
    if (engine::Runtime::Instance == nullptr) {
        return std::nullopt;
    }
    return engine::Runtime::Instance->Physics().Raycast(ray_.m_origin.XY(), ray_.m_direction.XY(),
                                                        length_, m_mask);
}

}  // namespace lf

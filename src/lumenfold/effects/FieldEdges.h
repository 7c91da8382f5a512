#pragma once

#include "engine/core/Math.h"
#include "engine/render/WorldRenderable.h"

namespace lf {

// The frosted inner faces of the side walls, drawn along the field's side edges from the top
// of the window to its foot, so the field the caribou bounces in reads in a window of any
// shape; whatever lies beyond them is scenery.
class FieldEdges : public engine::WorldRenderable {
public:
    engine::Rect m_field;  // world units: the walls' inner faces are its left and right
    float m_band = 0.9f;   // world units of frost inside each edge
    float m_line = 0.14f;  // the bright face itself
    engine::Color m_frost = engine::Color::FromBytes(158, 216, 240, 110);
    engine::Color m_face = engine::Color::FromBytes(244, 248, 252, 230);

    void Emit(engine::DrawList& list_, const engine::Camera& camera_) const override;
};

}  // namespace lf

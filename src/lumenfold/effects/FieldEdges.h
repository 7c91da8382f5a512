#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/WorldRenderable.h"

namespace lf {

// The icy inner faces of the side walls, drawn along the field's side edges from the top of
// the window to its foot, so the field the caribou bounces in reads in a window of any shape;
// whatever lies beyond them is scenery. Each face is a narrow pane of ice: pale where the light
// from the top left catches it, deeper toward the field, with a dark rim on the field side so
// its edge is crisp. Nothing is drawn while m_hiddenWhile is up (the chapter card, which is
// no wall).
class FieldEdges : public engine::WorldRenderable {
public:
    engine::Rect m_field;        // world units: the walls' inner faces are its left and right
    float m_pane = 0.42f;        // world units of ice inside each edge
    float m_deep = 0.16f;        // the deeper ice on the pane's field side
    float m_rim = 0.05f;         // the dark rim at its very edge (at least two pixels)
    float m_streak = 0.06f;      // the highlight streak down the pane
    float m_streakInset = 0.1f;  // from the wall's side of the pane
    engine::Color m_ice = engine::Color::FromBytes(158, 216, 240, 235);
    engine::Color m_deepIce = engine::Color::FromBytes(79, 169, 214, 240);
    engine::Color m_rimColor = engine::Color::FromBytes(46, 111, 147, 255);
    engine::Color m_highlight = engine::Color::FromBytes(244, 248, 252, 220);
    engine::Handle<engine::GameObject> m_hiddenWhile;

    void Emit(engine::DrawList& list_, const engine::Camera& camera_) const override;
};

}  // namespace lf

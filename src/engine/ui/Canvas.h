#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Root of a screen-space UI tree. Children are laid out in reference units
// (1080 x 1920 portrait by default) and drawn scaled to the window.
//
// Other window shapes: the scale is min(W / refW, H / refH), so the whole
// reference area always fits, and the canvas rect is the whole window in
// reference units (W / scale by H / scale). On a wide or tall window the
// canvas is larger than the reference along one axis: anchors stick to the
// real window edges, nothing is cut off, and centred content stays centred.
//
// Canvases draw by m_sortOrder (higher on top; equal orders by creation).
// A Canvas below another Canvas starts a tree of its own, drawn by its own
// order and laid out against the whole window.
class Canvas : public Component {
public:
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    int m_sortOrder = 0;
    Vec2 m_referenceResolution = kReferenceResolution;

    // Window pixels per reference unit for the current window size.
    float Scale() const { return ScaleFor(m_referenceResolution); }
    // The whole window in reference units, origin at the bottom left.
    Rect CanvasRect() const { return RectFor(m_referenceResolution); }

    static float ScaleFor(Vec2 reference_);
    static Rect RectFor(Vec2 reference_);
    // Canvas units (origin bottom left) to window pixels (x, y: top left corner).
    static Rect ToWindow(Rect canvasRect_, float scale_);
};

}  // namespace engine

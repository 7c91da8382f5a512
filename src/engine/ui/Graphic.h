#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Tintable.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct DrawCommand;
struct DrawList;

// Window-pixel clip rect (top-left origin) of the ScrollRect viewports around a graphic.
struct UiClip {
    bool m_on = false;
    Rect m_rect;

    bool Contains(Vec2 windowPoint_) const { return !m_on || m_rect.Contains(windowPoint_); }
    bool Overlaps(const Rect& rect_) const;
    UiClip Intersect(const Rect& rect_) const;
};

// Something the UI draws. A raycast target takes pointer presses over its
// rect, even when fully transparent, so an invisible panel still blocks the world.
class Graphic : public Component, public Tintable {
public:
    Color m_color = Color::White();
    bool m_raycastTarget = true;
    // Owned by a control's feedback (Button); multiplies m_color after m_grey
    // moves it toward its own luminance (1: fully grey).
    Color m_tint = Color::White();
    float m_grey = 0.0f;

    Color GetColor() const override { return m_color; }
    void SetColor(Color color_) override { m_color = color_; }

    // The colour to draw a part of this graphic whose own colour is base_.
    Color DrawColor(Color base_) const;

    virtual void Emit(DrawList& list_, const UiPlacement& place_, const UiClip& clip_) const = 0;

protected:
    static DrawCommand ClippedCommand(const UiClip& clip_);
};

}  // namespace engine

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class GameObject;

// Where a UI object sits: its rect in canvas units (origin bottom left, not
// yet scaled by the Transform) and the mapping that applies the scales of
// it and its ancestors.
struct UiPlacement {
    Rect m_layout;             // children lay out against this
    Vec2 m_scale{1.0f, 1.0f};  // layout to canvas: p * m_scale + m_offset
    Vec2 m_offset;
    float m_canvasScale = 1.0f;  // window pixels per canvas unit
    const Canvas* m_canvas = nullptr;

    Vec2 ToCanvas(Vec2 layout_) const {
        return {layout_.x * m_scale.x + m_offset.x, layout_.y * m_scale.y + m_offset.y};
    }
    Rect CanvasRect() const;
    // Window pixels; x, y is the top left corner.
    Rect WindowRect() const;
    // Window pixels per layout unit, for sizes (fonts, corners) given in reference units.
    float PixelScale() const;
};

// Places a UI object inside its parent's rect the way Unity does: the anchors
// pick a region of the parent rect (0..1 per axis), m_sizeDelta is added to
// that region's size, and m_anchoredPosition moves the pivot away from the
// anchor point the pivot selects. The Transform's local x, y add to the
// anchored position and its local scale scales the rect and its children
// about the pivot, so animations move and scale UI; rotation is ignored.
// The object holding the Canvas always fills the canvas. An object with no
// RectTransform fills its parent.
class RectTransform : public Component {
public:
    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition;
    Vec2 m_sizeDelta{100.0f, 100.0f};
    // Set by controls for press feedback, on top of the Transform's scale.
    float m_feedbackScale = 1.0f;

    // Stretches over the whole parent, inset by the given margins.
    void Stretch(float left_ = 0.0f, float bottom_ = 0.0f, float right_ = 0.0f, float top_ = 0.0f);
    // Anchored at one point of the parent with a fixed size.
    void Place(Vec2 anchor_, Vec2 size_, Vec2 position_ = {}, Vec2 pivot_ = {0.5f, 0.5f});

    // The rect in the parent's layout units, before any Transform scale.
    Rect LayoutRect() const { return PlacementOf(GetGameObject()).m_layout; }
    Rect CanvasRect() const { return PlacementOf(GetGameObject()).CanvasRect(); }
    Rect WindowRect() const { return PlacementOf(GetGameObject()).WindowRect(); }

    // The rect this transform takes inside a parent rect (layout units).
    Rect LayoutIn(Rect parent_, Vec2 extraOffset_ = {}) const;

    static UiPlacement PlacementOf(const GameObject& object_);
    static UiPlacement PlaceChild(const GameObject& object_, const UiPlacement& parent_);
};

}  // namespace engine

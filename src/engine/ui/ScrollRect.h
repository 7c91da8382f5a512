#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WheelTarget.h"

namespace engine {

// Vertical scrolling of a content rect inside a viewport that clips it
// (drawing and presses). Dragging anywhere over it scrolls; a linked
// scrollbar shows and sets the position. The content should hang from the
// top of the viewport (anchors and pivot at y 1) and be as tall as what it
// holds (Text::m_fitHeight does that for a long text). The mouse wheel scrolls it too; one that
// only clips (no content of its own) passes the wheel to what scrolls itself inside it.
class ScrollRect : public Selectable, public WheelTarget {
public:
    Handle<RectTransform> m_content;
    Handle<RectTransform> m_viewport;  // this object when unset
    Handle<Scrollbar> m_verticalScrollbar;

    // 1 shows the top of the content, 0 its bottom.
    float GetNormalizedPosition() const { return m_position; }
    void SetNormalizedPosition(float position_);

    // Scrolls the least that shows all of object_ (a child of the content) in the viewport.
    void ScrollIntoView(const GameObject& object_);

    const GameObject& ViewportObject() const;
    // Puts the content where the position says and updates the scrollbar; a
    // scrollbar dragged since the last call moves the position first.
    void Sync();

    void Start() override { Sync(); }
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& event_) override;
    void OnPointerDrag(const PointerEventData& event_) override;
    bool OnWheel(float notches_) override;

private:
    // Content height beyond the viewport's, in layout units (0 when it fits).
    float Overflow() const;

    float m_position = 1.0f;
    Handle<Scrollbar> m_syncedBar;
    float m_pushedToScrollbar = 0.0f;
    float m_dragStartPosition = 1.0f;
    Vec2 m_dragStart;
};

}  // namespace engine

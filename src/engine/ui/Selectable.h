#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A pointer gesture as a control sees it, in window pixels (top-left origin).
struct PointerEventData {
    Vec2 m_position;
    Vec2 m_pressPosition;
};

// Base of the controls that take pointer gestures (Button, InputField,
// Scrollbar, ScrollRect). UpdateUIInput hands a press to the control that
// owns the topmost raycast target under the pointer: the nearest enabled
// Selectable on that object or above it. A control's own rect also counts
// as a target, so a control needs no graphic to be pressed.
class Selectable : public Component {
public:
    bool m_interactable = true;

    virtual void SetInteractable(bool interactable_) { m_interactable = interactable_; }
    // False while the component or its object is disabled, too.
    bool IsInteractable() const { return m_interactable && IsActiveAndEnabled(); }

    // Pressed and not yet released or cancelled.
    bool IsPressed() const { return m_pressed; }
    // Pressed, with the pointer still over this control.
    bool IsPressedInside() const { return m_pressed && m_pointerInside; }

    virtual void OnPointerDown(const PointerEventData& /*event_*/) {}
    virtual void OnPointerDrag(const PointerEventData& /*event_*/) {}
    // releasedOver_: the release was over this control (a click, for a button).
    virtual void OnPointerUp(const PointerEventData& /*event_*/, bool /*releasedOver_*/) {}
    // The gesture moved on to a scroll view around this control, or ended without a release.
    virtual void OnPointerCancel() {}
    // Controls that follow a drag keep it; a drag that starts on one that does
    // not passes to the nearest dragging control around it (a list scrolls
    // when dragged on one of its buttons).
    virtual bool HandlesDrag() const { return false; }

    void OnDisable() override;

private:
    friend class UiPointerRouter;
    bool m_pressed = false;
    bool m_pointerInside = false;
};

}  // namespace engine

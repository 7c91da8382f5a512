#pragma once

#include <functional>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A track (this object's rect) with a handle whose length is m_size of the
// track and whose place along it is m_value. Dragging the handle moves it;
// pressing the track elsewhere jumps the handle's centre there first.
class Scrollbar : public Selectable {
public:
    enum class Direction { BottomToTop, TopToBottom, LeftToRight, RightToLeft };

    Direction m_direction = Direction::BottomToTop;
    Handle<RectTransform> m_handleRect;  // a child; its anchors are driven
    float m_value = 0.0f;                // 0..1; read through GetValue, which clamps
    float m_size = 0.2f;                 // 0..1

    float GetValue() const;
    float GetSize() const;
    // Clamped to 0..1; the value-changed actions run when it changes.
    void SetValue(float value_);
    void SetValueWithoutNotify(float value_);
    void SetSize(float size_);
    void AddValueChangedAction(std::function<void(float)> action_) {
        m_valueChangedActions.push_back(std::move(action_));
    }

    // Places the handle for the current value and size.
    void UpdateHandle();

    void Start() override { UpdateHandle(); }
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& event_) override;
    void OnPointerDrag(const PointerEventData& event_) override;

private:
    bool Vertical() const;
    // Distance along the track from where value 0 puts the handle, and the track's length.
    float AlongTrack(Vec2 windowPoint_, float& length_) const;
    float ValueAt(float along_, float length_) const;

    float m_grab = 0.0f;
    std::vector<std::function<void(float)>> m_valueChangedActions;
};

}  // namespace engine

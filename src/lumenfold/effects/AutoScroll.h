#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/WheelTarget.h"

namespace engine {
class RectTransform;
}

namespace lf {

// Scrolls a panel (credits, long texts) upward by itself and starts over past m_maxHeight.
// Moves by whole steps per frame, not per second, so it is tuned in layout units per frame.
// The mouse wheel moves it along or back (never back past where it started).
class AutoScroll : public engine::Component, public engine::WheelTarget {
public:
    float m_scrollSpeed = 1.0f;  // layout units per frame
    // Anchored y past which it starts over; 0 or less: past its own height, so a text that
    // fits its height starts over once its last line has gone by.
    float m_maxHeight = 0.0f;
    engine::Vec2 m_startPosition;
    engine::Handle<engine::RectTransform> m_transform;

    // Showing the panel records where it starts; hiding it puts it back there.
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    bool OnWheel(float notches_) override;

private:
    void Rewind();
    float Limit(const engine::RectTransform& rect_) const;
};

}  // namespace lf

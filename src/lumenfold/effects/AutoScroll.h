#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace lf {

// Scrolls a panel (credits, long texts) upward by itself and starts over past m_maxHeight.
// Moves by whole steps per frame, not per second, so it is tuned in layout units per frame.
class AutoScroll : public engine::Component {
public:
    float m_scrollSpeed = 1.0f;  // layout units per frame
    float m_maxHeight = 0.0f;    // anchored y past which it starts over
    engine::Vec2 m_startPosition;
    engine::Handle<engine::RectTransform> m_transform;

    // Showing the panel records where it starts; hiding it puts it back there.
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Rewind();
};

}  // namespace lf

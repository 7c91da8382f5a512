#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace lf {

// Drops rain across a horizontal band for m_duration seconds, then removes itself
// with every drop still attached to it.
class RainSpawner : public engine::Component {
public:
    int m_spawnPerFrame = 1;
    engine::Vec2 m_range;     // world x: left bound in x, right bound in y
    float m_duration = 1.0f;  // seconds
    float m_timer = 0.0f;     // seconds left
    engine::Template m_rain;  // one drop

    // Lowers the band on the tall phone shapes, where the view reaches further down.
    void Start() override;
    void Update() override;

    static constexpr float kDropOn9By16 = 5.0f;  // world units
    static constexpr float kDropOn2By3 = 3.0f;
};

}  // namespace lf

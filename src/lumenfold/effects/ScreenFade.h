#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}

namespace lf {

// Fades its overlay image between transparent and m_color, then runs m_event once.
// Requests made while a fade runs are dropped, not queued.
class ScreenFade : public engine::Component {
public:
    bool m_lerp = false;
    float m_time = 0.0f;  // seconds
    float m_t = 0.0f;     // progress, 0 at the start, 1 or more at the end
    engine::Color m_color = engine::Color::Black();
    engine::Color m_targetColor = engine::Color::Clear();
    std::vector<std::function<void()>> m_event;
    engine::Color m_startColor = engine::Color::Clear();
    engine::Handle<engine::Image> m_image;

    void Awake() override;
    void Update() override;

    // From m_color to transparent.
    void FadeIn(float time_);
    // From transparent to m_color.
    void FadeOut(float time_);
    // From the image's current colour to m_targetColor.
    void BeginFade(float time_);
};

}  // namespace lf

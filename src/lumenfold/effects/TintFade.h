#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "lumenfold/effects/WeatherTints.h"

namespace engine {
class Image;
class Runtime;
}  // namespace engine

namespace lf {

// Eases the level's tint image toward a weather colour after a delay, and back.
// It closes a fixed fraction of the gap each frame and never stops by itself.
class TintFade : public engine::Component {
public:
    float m_fadeSpeed = 0.05f;  // fraction of the remaining difference per frame
    float m_lerpDelay = 0.0f;   // seconds
    bool m_lerp = false;
    std::vector<engine::Color> m_fadeInColors = DefaultWeatherTints();
    engine::Color m_fadeOutColor = kClearTint;
    engine::Color m_color = kClearTint;
    engine::Handle<engine::Image> m_image;

    void Start() override;
    void Update() override;

    // Heads for m_fadeInColors[color_] (see WeatherTint) once the delay is over.
    void BeginFadeIn(int color_);
    void BeginFadeOut();

private:
    engine::Routine WaitToLerp();
};

// The level's tint: an object named "Fade" whose image washes the whole window, on a canvas
// of its own at kTintSortOrder (over the board, under the HUD). It starts clear and lets
// every press through to what lies below.
TintFade& AddWeatherTint(engine::Runtime& runtime_);

}  // namespace lf

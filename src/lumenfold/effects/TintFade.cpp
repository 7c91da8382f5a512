/*
 * Eases the image's colour toward m_color while m_lerp is on. Both fade requests set the target,
 * switch m_lerp off and start a wait that switches it on again, so the delay comes before any
 * movement.
 */
#include "lumenfold/effects/TintFade.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace lf {

void TintFade::Start() {
    m_image = GetGameObject().GetComponent<engine::Image>();
}

void TintFade::Update() {
    engine::Image* image = m_image.Get();
    if (image == nullptr || !m_lerp) {
        return;
    }
    // Starts from the image's present colour each time, so the steps shrink: at 0.05 a frame, just
    // under half the gap is left after 14 frames.
    image->m_color = engine::Color::Lerp(image->m_color, m_color, m_fadeSpeed);
}

void TintFade::BeginFadeIn(int color_) {
    // Checked before anything is changed, so a bad number leaves a running fade going.
    if (color_ < 0 || color_ >= static_cast<int>(m_fadeInColors.size())) {
        engine::LogWarning("LF_Fade: no tint number " + std::to_string(color_) + " on '" +
                           GetGameObject().Name() + "'; the tint stays as it is");
        return;
    }
    m_color = m_fadeInColors[static_cast<size_t>(color_)];
    // Otherwise Update would head for the new colour during the delay.
    m_lerp = false;
    StartRoutine(WaitToLerp());
}

void TintFade::BeginFadeOut() {
    m_lerp = false;
    m_color = m_fadeOutColor;
    StartRoutine(WaitToLerp());
}

engine::Routine TintFade::WaitToLerp() {
    co_await engine::WaitSeconds{m_lerpDelay};
    m_lerp = true;
}

TintFade& AddWeatherTint(engine::Runtime& runtime_) {
    engine::GameObject& canvas = runtime_.CreateObject("WeatherTint");
    canvas.AddComponent<engine::Canvas>()->m_sortOrder = kTintSortOrder;
    engine::GameObject& fade = runtime_.CreateObject("Fade");
    fade.GetTransform().SetParent(&canvas.GetTransform(), false);
    fade.AddComponent<engine::RectTransform>()->Stretch();
    // On the same object as the TintFade, where Start looks for it.
    auto& image = *fade.AddComponent<engine::Image>();
    image.m_color = kClearTint;
    image.m_cornerRadius = 0.0f;
    image.m_raycastTarget = false;
    return *fade.AddComponent<TintFade>();
}

}  // namespace lf

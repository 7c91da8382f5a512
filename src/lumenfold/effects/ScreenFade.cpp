/*
 * Runs one timed colour fade on an image, then calls the actions in m_event. FadeIn and FadeOut
 * put the image at their start colour and set the target before BeginFade, which records the
 * image's colour as the start. m_lerp marks a running fade and blocks new ones.
 */
#include "lumenfold/effects/ScreenFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace lf {

namespace {

bool SameColor(engine::Color a_, engine::Color b_) {
    const float dr = a_.r - b_.r;
    const float dg = a_.g - b_.g;
    const float db = a_.b - b_.b;
    const float da = a_.a - b_.a;
    // Compares the squared distance over all four channels, so a rounding error in the blend
    // cannot keep a fade from ending.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

void ScreenFade::Awake() {
    m_image = GetGameObject().GetComponent<engine::Image>();
}

void ScreenFade::BeginFade(float time_) {
    if (m_lerp) {
        return;
    }
    m_t = 0.0f;
    m_time = time_;
    if (engine::Image* image = m_image.Get()) {
        m_startColor = image->m_color;
    }
    m_lerp = true;
}

void ScreenFade::FadeIn(float time_) {
    if (m_lerp) {
        return;
    }
    if (engine::Image* image = m_image.Get()) {
        image->m_color = m_color;
    }
    m_targetColor = engine::Color::Clear();
    BeginFade(time_);
}

void ScreenFade::FadeOut(float time_) {
    if (m_lerp) {
        return;
    }
    if (engine::Image* image = m_image.Get()) {
        image->m_color = engine::Color::Clear();
    }
    m_targetColor = m_color;
    BeginFade(time_);
}

void ScreenFade::Update() {
    engine::Image* image = m_image.Get();
    if (image == nullptr || !m_lerp) {
        return;
    }
    // A time of zero (or less) finishes on this frame instead of never.
    m_t = m_time > 0.0f ? m_t + engine::Time::DeltaTime() / m_time : 1.0f;
    image->m_color = engine::Color::Lerp(m_startColor, m_targetColor, m_t);
    // The end is judged by colour, not by m_t, so a fade whose start equals its target ends on its
    // first update.
    if (SameColor(image->m_color, m_targetColor)) {
        // Cleared before the actions run, so an action can start the next fade.
        m_lerp = false;
        // Copied so an action that edits the list cannot break the loop.
        const auto actions = m_event;
        for (const auto& action : actions) {
            if (action) {
                action();
            }
        }
    }
}

}  // namespace lf

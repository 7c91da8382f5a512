/*
 * Runs a button's click actions and eases its look between normal, pressed and disabled.
 * TargetLook picks the look for the current state, ApplyVisualState moves m_shown toward it, and
 * Show writes the result to the graphics and the RectTransform. Update repeats this, and m_shown
 * alone remembers how far a fade has come.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Moves by at most step_ and stops at to_ without overshooting: 0.95 toward 1 by 0.1 gives 1.
float Toward(float from_, float to_, float step_) {
    if (from_ < to_) {
        return from_ + step_ < to_ ? from_ + step_ : to_;
    }
    return from_ - step_ > to_ ? from_ - step_ : to_;
}

}  // namespace

void Button::Click() {
    if (!IsInteractable()) {
        return;
    }
    // A copy: an action may add actions or remove this button.
    const std::vector<std::function<void()>> actions = m_clickActions;
    for (const auto& action : actions) {
        if (action) {
            action();
        }
    }
}

void Button::SetInteractable(bool interactable_) {
    Selectable::SetInteractable(interactable_);
    ApplyVisualState(false);
}

void Button::Start() {
    ApplyVisualState(true);
}

void Button::Update() {
    ApplyVisualState(false);
}

void Button::OnDisable() {
    Selectable::OnDisable();
    // Snaps, so no half-finished fade stays on the graphics.
    ApplyVisualState(true);
}

void Button::OnPointerUp(const PointerEventData& /*event_*/, bool releasedOver_) {
    if (releasedOver_) {
        Click();
    }
}

Button::Look Button::TargetLook() const {
    // Disabled wins over pressed, even while a pointer or m_held holds the button.
    if (!m_interactable) {
        return {m_disabledColor, m_disabledGrey, 1.0f};
    }
    if (IsPressedInside() || m_held) {
        return {m_pressedColor, 0.0f, m_pressedScale};
    }
    return {m_normalColor, 0.0f, 1.0f};
}

void Button::ApplyVisualState(bool snap_) {
    const Look target = TargetLook();
    if (snap_ || m_fadeSeconds <= 0.0f) {
        Show(target);
        return;
    }
    // Tints ease over m_fadeSeconds; the press scale follows at once so a tap reads instantly.
    const float step = Time::DeltaTime() / m_fadeSeconds;
    // The step is an amount per channel, not a share of the distance. With a 0.1 s fade and a 0.02
    // s tick it is 0.2, so 1 to 0.78 takes two ticks.
    Look next;
    next.m_tint = {Toward(m_shown.m_tint.r, target.m_tint.r, step),
                   Toward(m_shown.m_tint.g, target.m_tint.g, step),
                   Toward(m_shown.m_tint.b, target.m_tint.b, step),
                   Toward(m_shown.m_tint.a, target.m_tint.a, step)};
    next.m_grey = Toward(m_shown.m_grey, target.m_grey, step);
    next.m_scale = target.m_scale;
    // Once the look has settled, this spares the walk over the children in Show.
    if (!(next == m_shown)) {
        Show(next);
    }
}

void Button::Show(const Look& look_) {
    m_shown = look_;
    Graphic* target =
        m_targetGraphic ? m_targetGraphic.Get() : GetGameObject().GetComponent<Graphic>();
    for (Graphic* g : GetGameObject().GetComponentsInChildren<Graphic>(true)) {
        if (g == target) {
            g->m_tint = look_.m_tint;
        } else {
            g->m_tint = {1.0f, 1.0f, 1.0f, look_.m_tint.a};
        }
        g->m_grey = look_.m_grey;
    }
    // The loop above reaches only this button's own tree, so a target elsewhere is set here.
    if (target != nullptr && !target->GetTransform().IsChildOf(GetTransform())) {
        target->m_tint = look_.m_tint;
        target->m_grey = look_.m_grey;
    }
    if (RectTransform* rt = GetGameObject().GetComponent<RectTransform>()) {
        rt->m_feedbackScale = look_.m_scale;
    }
}

}  // namespace engine

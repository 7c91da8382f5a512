/*
 * Keeps a content rect placed in its viewport from one number, m_position. Drags, wheel notches
 * and ScrollIntoView turn their distances into a change of that number, dividing by the overflow,
 * and go through SetNormalizedPosition. The linked scrollbar is polled instead: Sync compares its
 * value with the one last written and follows it when they differ. Sync then moves the content and
 * writes the bar back.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

float Unit(float v_) {
    // NaN becomes 0, so it can't lodge in m_position and spread to the content's offset.
    return std::isnan(v_) ? 0.0f : Clamp01(v_);
}

}  // namespace

void ScrollRect::SetNormalizedPosition(float position_) {
    m_position = Unit(position_);
    // Written before Sync so that the bar matches m_pushedToScrollbar; otherwise a bar moved since
    // the last Sync would override the position just set.
    if (Scrollbar* bar = m_verticalScrollbar.Get()) {
        bar->SetValueWithoutNotify(m_position);
        m_pushedToScrollbar = bar->GetValue();
        m_syncedBar = bar;
    }
    Sync();
}

const GameObject& ScrollRect::ViewportObject() const {
    const RectTransform* viewport = m_viewport.Get();
    return viewport != nullptr ? viewport->GetGameObject() : GetGameObject();
}

void ScrollRect::ScrollIntoView(const GameObject& object_) {
    const RectTransform* content = m_content.Get();
    const float overflow = Overflow();
    if (content == nullptr || overflow <= 0.0f) {
        return;
    }
    // Brings the content up to date first, as the window rects below are measured from where it
    // really is.
    Sync();
    const float pixels = RectTransform::PlacementOf(content->GetGameObject()).PixelScale();
    if (pixels <= 0.0f) {
        return;
    }
    // Window pixels, y down; a little room so the focus halo shows too.
    const float margin = 24.0f * pixels;
    const Rect view = RectTransform::PlacementOf(ViewportObject()).WindowRect();
    const Rect item = RectTransform::PlacementOf(object_).WindowRect();
    float shift = 0.0f;
    // If both edges stick out, the top one decides. A positive shift moves the content down,
    // toward position 1: 18 pixels at 2 pixels per unit and an overflow of 500 add 18 / 1000 =
    // 0.018.
    if (item.y - margin < view.y) {
        shift = view.y - (item.y - margin);
    } else if (item.y + item.height + margin > view.y + view.height) {
        shift = (view.y + view.height) - (item.y + item.height + margin);
    }
    if (shift != 0.0f) {
        SetNormalizedPosition(m_position + shift / (pixels * overflow));
    }
}

float ScrollRect::Overflow() const {
    const RectTransform* content = m_content.Get();
    if (content == nullptr) {
        return 0.0f;
    }
    const float view = RectTransform::PlacementOf(ViewportObject()).m_layout.height;
    const float overflow = content->LayoutRect().height - view;
    return overflow > 0.0f ? overflow : 0.0f;
}

void ScrollRect::Sync() {
    RectTransform* content = m_content.Get();
    if (content == nullptr) {
        return;
    }
    Scrollbar* bar = m_verticalScrollbar.Get();
    // A scrollbar we have not written to yet shows nothing of ours: tell it, do not follow it.
    if (bar != nullptr && m_syncedBar.Get() == bar && bar->GetValue() != m_pushedToScrollbar) {
        m_position = bar->GetValue();
    }
    const Rect view = RectTransform::PlacementOf(ViewportObject()).m_layout;
    const Rect placed = content->LayoutRect();
    const float overflow = placed.height > view.height ? placed.height - view.height : 0.0f;
    // Layout rects share one unscaled space, so the offset carries straight over.
    const float wantedTop = view.y + view.height + (1.0f - m_position) * overflow;
    const float shift = wantedTop - (placed.y + placed.height);
    if (std::fabs(shift) > 1e-4f) {
        // Corrects by the difference, so repeated calls settle instead of adding up.
        content->m_anchoredPosition.y += shift;
    }
    if (bar != nullptr) {
        bar->SetSize(placed.height > 0.0f && overflow > 0.0f ? view.height / placed.height : 1.0f);
        bar->SetValueWithoutNotify(m_position);
        // Read back rather than copied from m_position, because the next Sync tests for exact
        // equality with what GetValue returns.
        m_pushedToScrollbar = bar->GetValue();
        m_syncedBar = bar;
    }
}

void ScrollRect::OnPointerDown(const PointerEventData& event_) {
    // Drags are measured from this point and position, not from the previous event, so rounding
    // doesn't build up.
    m_dragStart = event_.m_pressPosition;
    m_dragStartPosition = m_position;
}

void ScrollRect::OnPointerDrag(const PointerEventData& event_) {
    const RectTransform* content = m_content.Get();
    const float overflow = Overflow();
    if (content == nullptr || overflow <= 0.0f) {
        return;
    }
    const float pixels = RectTransform::PlacementOf(content->GetGameObject()).PixelScale();
    if (pixels <= 0.0f) {
        return;
    }
    // Window y grows downward: dragging up moves the content up, toward its end.
    const float dy = event_.m_position.y - m_dragStart.y;
    SetNormalizedPosition(m_dragStartPosition + dy / (pixels * overflow));
}

bool ScrollRect::OnWheel(float notches_) {
    if (m_content.Get() == nullptr) {
        // Looks at direct children only and stops at the first that accepts the wheel.
        for (const Transform* child : ViewportObject().GetTransform().Children()) {
            for (const auto& c : child->GetGameObject().Components()) {
                auto* target = dynamic_cast<WheelTarget*>(c.get());
                if (target != nullptr && c->IsActiveAndEnabled() && target->OnWheel(notches_)) {
                    return true;
                }
            }
        }
        return false;
    }
    const float overflow = Overflow();
    if (!IsInteractable() || overflow <= 0.0f) {
        return false;
    }
    // Dividing by the overflow makes a notch move the content equally far whatever its length. The
    // wheel counts as used even when already at an end.
    SetNormalizedPosition(m_position + notches_ * kNotchStep / overflow);
    return true;
}

}  // namespace engine

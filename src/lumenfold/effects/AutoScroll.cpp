/*
 * Moves a panel's anchored y up each frame and puts it back at its recorded start once it passes a
 * limit. OnEnable has to run first, since it finds the rect transform and records the start that
 * the wheel, the wrap and OnDisable return to. Without a rect transform nothing moves.
 */
#include "lumenfold/effects/AutoScroll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace lf {

void AutoScroll::OnEnable() {
    m_transform = GetGameObject().GetComponent<engine::RectTransform>();
    if (engine::RectTransform* rect = m_transform.Get()) {
        m_startPosition = rect->m_anchoredPosition;
    }
}

void AutoScroll::Update() {
    engine::RectTransform* rect = m_transform.Get();
    if (rect == nullptr) {
        return;
    }
    rect->m_anchoredPosition.y += m_scrollSpeed;
    if (rect->m_anchoredPosition.y > Limit(*rect)) {
        rect->m_anchoredPosition = m_startPosition;
    }
}

bool AutoScroll::OnWheel(float notches_) {
    engine::RectTransform* rect = m_transform.Get();
    if (rect == nullptr) {
        return false;
    }
    // Rolled toward the player reads on, so the panel moves up.
    float& y = rect->m_anchoredPosition.y;
    y -= notches_ * kNotchStep;
    if (y < m_startPosition.y) {
        y = m_startPosition.y;
    } else if (y > Limit(*rect)) {
        rect->m_anchoredPosition = m_startPosition;
    }
    return true;
}

void AutoScroll::OnDisable() {
    Rewind();
}

// Compared with the anchored y itself, not the distance travelled: from a start of -100 with a
// limit of 300 the panel moves 400 units.
float AutoScroll::Limit(const engine::RectTransform& rect_) const {
    return m_maxHeight > 0.0f ? m_maxHeight : rect_.m_sizeDelta.y;
}

void AutoScroll::Rewind() {
    if (engine::RectTransform* rect = m_transform.Get()) {
        rect->m_anchoredPosition = m_startPosition;
    }
}

}  // namespace lf

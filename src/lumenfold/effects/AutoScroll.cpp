/*
 * Moves a panel up by a fixed step each update and sends it back to its start past a limit.
 * OnEnable has to run first, as it finds the transform and records that start.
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
    // Checked after the step, so a position past the limit is replaced within the same update.
    if (rect->m_anchoredPosition.y > m_maxHeight) {
        rect->m_anchoredPosition = m_startPosition;
    }
}

void AutoScroll::OnDisable() {
    Rewind();
}

void AutoScroll::Rewind() {
    if (engine::RectTransform* rect = m_transform.Get()) {
        rect->m_anchoredPosition = m_startPosition;
    }
}

}  // namespace lf

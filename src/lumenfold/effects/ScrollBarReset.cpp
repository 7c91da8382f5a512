/*
 * Looks up the scrollbar on its own object at each enable and resets it at once, dropping the
 * earlier scroll position.
 */
#include "lumenfold/effects/ScrollBarReset.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Scrollbar.h"

namespace lf {

void ScrollBarReset::OnEnable() {
    m_scrollBar = GetGameObject().GetComponent<engine::Scrollbar>();
    Reset();
}

void ScrollBarReset::Reset() {
    if (engine::Scrollbar* bar = m_scrollBar.Get()) {
        bar->SetSize(1.0f);
        bar->SetValue(1.0f);
    }
}

}  // namespace lf

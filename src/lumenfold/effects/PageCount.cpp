/*
 * Caps the page at m_pageMax and writes both numbers into the object's text.
 */
#include "lumenfold/effects/PageCount.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"

namespace lf {

void PageCount::SetPage(int page_) {
    // Capped at the upper end only: page 7 of 5 becomes 5, while 0 stays 0.
    m_page = std::min(page_, m_pageMax);
    if (!m_text.Get()) {
        m_text = GetGameObject().GetComponent<engine::Text>();
    }
    if (engine::Text* text = m_text.Get()) {
        text->SetText(GameTexts::Fill("menu.page_count", {{"page", std::to_string(m_page)},
                                                          {"pages", std::to_string(m_pageMax)}}));
    }
}

}  // namespace lf

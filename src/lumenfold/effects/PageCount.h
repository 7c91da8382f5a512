#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace lf {

// A page counter: "page of total" in the text element of its own object.
class PageCount : public engine::Component {
public:
    int m_pageMax = 0;

    // The text is not refreshed until the next SetPage.
    void SetMaxPage(int max_) { m_pageMax = max_; }
    // Shows the smaller of page_ and m_pageMax.
    void SetPage(int page_);
    int Page() const { return m_page; }

private:
    int m_page = 1;
    engine::Handle<engine::Text> m_text;  // fetched on first use
};

}  // namespace lf

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Scrollbar;
}

namespace lf {

// Opens a scrolled panel at its top every time it is shown.
class ScrollBarReset : public engine::Component {
public:
    engine::Handle<engine::Scrollbar> m_scrollBar;

    void OnEnable() override;
    // Full-length handle at value 1, the top of a bottom-to-top bar.
    void Reset();
};

}  // namespace lf

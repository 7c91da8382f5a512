#pragma once

#include "engine/core/Component.h"
#include "lumenfold/config/VaneyGameTitle.h"

namespace lf {

// The cross-promotion panel; it needs to know which app is running.
class ExternalLinks : public engine::Component {
public:
    void SetApp(VaneyGameTitle game_) { m_game = game_; }
    VaneyGameTitle App() const { return m_game; }

private:
    VaneyGameTitle m_game = VaneyGameTitle::None;
};

}  // namespace lf

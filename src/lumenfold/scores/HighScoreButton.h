#pragma once

#include "engine/core/Component.h"

namespace lf {

// Put beside a Button in any scene: opens the kept score table.
class HighScoreButton : public engine::Component {
public:
    void OpenTable();
};

}  // namespace lf

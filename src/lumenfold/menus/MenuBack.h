#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace lf {

// Back on the menu's first screen: on the desktop it asks before quitting, on a phone the
// app closes as its other apps do. Any screen above has a back button of its own.
class MenuBack : public engine::Component {
public:
    engine::Handle<engine::GameObject> m_quitConfirm;

    void Update() override;
};

}  // namespace lf

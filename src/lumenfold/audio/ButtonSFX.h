#pragma once

#include <string>

#include "engine/core/Component.h"

namespace lf {

// Lets a control play a sound by the name it asks for.
class ButtonSFX : public engine::Component {
public:
    void PlaySound(const std::string& sound_);
};

}  // namespace lf

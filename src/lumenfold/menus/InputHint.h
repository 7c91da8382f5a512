#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"

namespace engine {
class Text;
}

namespace lf {

// A hint that names the controls the player is using: what the last press came from (the
// pointer, the keyboard or a gamepad) picks its text.
class InputHint : public engine::Component {
public:
    engine::Handle<engine::Text> m_text;  // the object's own when unset
    std::string m_pointer;
    std::string m_keyboard;
    std::string m_gamepad;

    void OnEnable() override;
    void Update() override;

    const std::string& TextFor(engine::InputDevice device_) const;

private:
    void Show();
};

}  // namespace lf

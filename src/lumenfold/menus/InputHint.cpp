/*
 * Keeps a text element worded for the input device last used. OnEnable and Update both go through
 * Show, which finds the element when none is held and asks TextFor for the wording.
 */
#include "lumenfold/menus/InputHint.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace lf {

const std::string& InputHint::TextFor(engine::InputDevice device_) const {
    // A hint not written for a device falls back to the pointer's.
    switch (device_) {
        case engine::InputDevice::Keyboard:
            return m_keyboard.empty() ? m_pointer : m_keyboard;
        case engine::InputDevice::Gamepad:
            return m_gamepad.empty() ? m_pointer : m_gamepad;
        case engine::InputDevice::Pointer:
            break;
    }
    return m_pointer;
}

void InputHint::OnEnable() {
    Show();
}

void InputHint::Update() {
    Show();
}

void InputHint::Show() {
    if (!m_text.Get()) {
        m_text = GetGameObject().GetComponentInChildren<engine::Text>(true);
    }
    engine::Text* text = m_text.Get();
    const std::string& wanted = TextFor(engine::Input::LastDevice());
    // Show runs at every Update, so the text is set only when the wording differs.
    if (text != nullptr && text->GetText() != wanted) {
        text->SetText(wanted);
    }
}

}  // namespace lf

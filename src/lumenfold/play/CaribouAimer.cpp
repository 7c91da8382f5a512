#include "lumenfold/play/CaribouAimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/play/GameManager.h"

namespace lf {

void CaribouAimer::Update() {
    const float turn = m_rotateSpeed * engine::Time::DeltaTime();
    GetTransform().RotateAround(GetTransform().Position().XY(), m_left ? -turn : turn);
    const float z = GetTransform().Rotation().z;
    if ((m_left && z < m_arc.x) || (!m_left && z > m_arc.y)) {
        m_left = !m_left;
    }
    // Keyboard and gamepad players launch along the aimer: Space, Return or A (or X). A key
    // that a button, a text field or the pages took this tick does not launch too.
    // With one switch the HUD reads the one button: a held press pauses instead.
    if (engine::UiNavigation::TookInputThisTick() || engine::InputField::Focused() != nullptr ||
        engine::UiNavigation::Scanning()) {
        return;
    }
    if (engine::Input::GetKeyDown(engine::Key::Space) || engine::Input::GetButtonDown("Submit") ||
        engine::Input::GetGamepadButtonDown(engine::GamepadButton::X)) {
        Fire();
    }
}

void CaribouAimer::Fire() {
    engine::Vec2 at;
    if (Tip(at) && GameManager::Instance != nullptr) {
        GameManager::Instance->Launch(at);
    }
}

bool CaribouAimer::Tip(engine::Vec2& at_) const {
    // The aimer is shown only between moves.
    const engine::GameObject* tip = m_tip.Get();
    if (!GetGameObject().ActiveInHierarchy() || tip == nullptr) {
        return false;
    }
    at_ = tip->GetTransform().Position().XY();
    return true;
}

}  // namespace lf

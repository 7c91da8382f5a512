#include "lumenfold/play/LaunchArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/GameManager.h"

namespace lf {

bool LaunchArea::InArea(engine::Vec2 point_, engine::Vec2 from_) {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return false;
    }
    const engine::Rect view = camera->WorldBounds();
    return point_.x >= view.x && point_.x <= view.x + view.width && point_.y >= view.y &&
           point_.y < from_.y - GameManager::kMinAimDistance;
}

void LaunchArea::OnDisable() {
    m_aiming = false;
    m_armed = false;
}

void LaunchArea::Follow() {
    const Caribou* caribou = Caribou::FindWaiting();
    const engine::Camera* camera = engine::Camera::Main();
    if (caribou == nullptr || camera == nullptr) {
        m_aiming = false;
        return;
    }
    m_target = camera->ScreenToWorldPoint(engine::Input::PointerPosition());
    m_armed = InArea(m_target, caribou->GetTransform().Position().XY());
}

void LaunchArea::Update() {
    // A pause or the end of the level drops a drag under way; with one switch a tap is the
    // one button, which launches along the aimer.
    if (GameManager::CurrentState() != GameState::GAME || engine::UiNavigation::Scanning()) {
        m_aiming = false;
        return;
    }
    if (engine::Input::PointerPressedThisTick() && !engine::Input::PointerOverUI() &&
        Caribou::FindWaiting() != nullptr) {
        m_aiming = true;
        Follow();
        // A press outside the area is not the start of an aim.
        m_aiming = m_armed;
    }
    if (!m_aiming) {
        return;
    }
    Follow();
    if (!engine::Input::PointerReleasedThisTick() && engine::Input::PointerHeld()) {
        return;
    }
    const bool launch = m_aiming && m_armed;
    m_aiming = false;
    if (launch) {
        Begin();
    }
}

void LaunchArea::Begin() {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera != nullptr && GameManager::Instance != nullptr) {
        GameManager::Instance->Launch(camera->ScreenToWorldPoint(engine::Input::PointerPosition()));
    }
}

}  // namespace lf

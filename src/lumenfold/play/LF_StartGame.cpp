#include "lumenfold/play/LF_StartGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "lumenfold/play/Ball.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/LF_GameManager.h"

namespace lf {

void LF_StartGame::Update() {
    if (GameManager::State == GameState::GAME && engine::Input::PointerPressedThisTick() &&
        !engine::Input::PointerOverUI()) {
        Begin();
    }
}

void LF_StartGame::Begin() {
    Ball* ball = Ball::FindWaiting();
    engine::Camera* camera = engine::Camera::Main();
    if (ball == nullptr || camera == nullptr) {
        return;
    }
    const engine::Vec2 target = camera->ScreenToWorldPoint(engine::Input::PointerPosition());
    // A tap on the caribou itself gives no push, and a caribou that never moves never ends its
    // move.
    if ((target - ball->GetTransform().Position().XY()).Length() < kMinAimDistance) {
        return;
    }
    ball->Fire({target.x, target.y, 0.0f});
    if (LF_GameManager::Instance != nullptr) {
        LF_GameManager::Instance->StartGame();
    }
}

}  // namespace lf

#include "lumenfold/play/FieldMarkers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "lumenfold/play/Ball.h"
#include "lumenfold/play/LF_GameManager.h"

namespace lf {

namespace {
constexpr float kRemoveDelay = 1.0f;  // seconds a leaving object lingers

// A caribou that has already ended its move (eaten, died) must not end it again on its way out.
bool FirstEndOfMove(engine::GameObject& entering_) {
    Ball* ball = entering_.GetComponent<Ball>();
    return ball == nullptr || ball->ClaimMoveEnd();
}
}  // namespace

void Deadzone::OnTriggerEnter2D(engine::Collider2D& other_) {
    engine::GameObject& entering = other_.GetGameObject();
    engine::Runtime::Instance->Destroy(entering, kRemoveDelay);
    if (!FirstEndOfMove(entering)) {
        return;
    }
    if (LF_GameManager* manager = LF_GameManager::Instance) {
        manager->m_cloneBall.Reset();
        manager->CheckWon();
    }
}

void Goal::OnTriggerEnter2D(engine::Collider2D& other_) {
    if (!FirstEndOfMove(other_.GetGameObject())) {
        return;
    }
    if (LF_GameManager* manager = LF_GameManager::Instance) {
        manager->HitGrass();
    }
}

}  // namespace lf

#include "lumenfold/play/FieldMarkers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "lumenfold/play/Ball.h"
#include "lumenfold/play/LF_GameManager.h"

namespace lf {

namespace {
constexpr float kRemoveDelay = 1.0f;  // seconds a leaving object lingers
}  // namespace

void Deadzone::OnTriggerEnter2D(engine::Collider2D& other_) {
    engine::GameObject& entering = other_.GetGameObject();
    engine::Runtime::Instance->Destroy(entering, kRemoveDelay);
    Ball* caribou = entering.GetComponent<Ball>();
    if (LF_GameManager* manager = LF_GameManager::Instance; manager != nullptr && caribou) {
        manager->EndMove(*caribou, MoveEnd::Left);
    }
}

void Goal::OnTriggerEnter2D(engine::Collider2D& other_) {
    Ball* caribou = other_.GetGameObject().GetComponent<Ball>();
    if (LF_GameManager* manager = LF_GameManager::Instance; manager != nullptr && caribou) {
        manager->EndMove(*caribou, MoveEnd::Ate);
    }
}

}  // namespace lf

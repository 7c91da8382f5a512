/*
 * Trigger handlers that turn a caribou's entry into the dead zone or a goal into the end of its
 * move, passed to GameManager::EndMove as Left or Ate.
 */
#include "lumenfold/play/FieldMarkers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/GameManager.h"

namespace lf {

namespace {
constexpr float kRemoveDelay = 1.0f;  // seconds a leaving object lingers
}  // namespace

void Deadzone::OnTriggerEnter2D(engine::Collider2D& other_) {
    engine::GameObject& entering = other_.GetGameObject();
    // Removal waits kRemoveDelay, so the object is still there for the lookup and EndMove below;
    // whatever enters is removed, caribou or not.
    engine::Runtime::Instance->Destroy(entering, kRemoveDelay);
    Caribou* caribou = entering.GetComponent<Caribou>();
    if (GameManager* manager = GameManager::Instance; manager != nullptr && caribou) {
        manager->EndMove(*caribou, MoveEnd::Left);
    }
}

void Goal::OnTriggerEnter2D(engine::Collider2D& other_) {
    Caribou* caribou = other_.GetGameObject().GetComponent<Caribou>();
    if (GameManager* manager = GameManager::Instance; manager != nullptr && caribou) {
        manager->EndMove(*caribou, MoveEnd::Ate);
    }
}

}  // namespace lf

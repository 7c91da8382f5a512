#include "lumenfold/play/FieldRefit.h"

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "lumenfold/effects/AspectZoom.h"
#include "lumenfold/play/Ball.h"
#include "lumenfold/play/CollisionEdges.h"
#include "lumenfold/play/FieldMarkers.h"
#include "lumenfold/play/LF_GameManager.h"

namespace lf {

void FieldRefit::Start() {
    m_width = engine::Screen::Width();
    m_height = engine::Screen::Height();
}

bool FieldRefit::MoveUnderWay() {
    for (const Ball* ball : engine::Runtime::Instance->FindObjectsOfType<Ball>()) {
        if (ball->m_inPlay) {
            return true;
        }
    }
    return false;
}

void FieldRefit::Update() {
    if ((engine::Screen::Width() == m_width && engine::Screen::Height() == m_height) || MoveUnderWay()) {
        return;
    }
    m_width = engine::Screen::Width();
    m_height = engine::Screen::Height();
    Refit();
}

void FieldRefit::Refit() {
    engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>();
    if (camera == nullptr) {
        return;
    }
    if (const AspectZoom* zoom = GetGameObject().GetComponent<AspectZoom>()) {
        camera->m_orthographicSize = AspectZoom::SizeFor(zoom->m_sizes, camera->Aspect(), zoom->m_fitWidth,
                                                         zoom->m_fitHeight, camera->m_orthographicSize);
    }
    if (CollisionEdges* edges = GetGameObject().GetComponent<CollisionEdges>()) {
        edges->CreateEdges();
    }
    engine::Runtime& runtime = *engine::Runtime::Instance;
    const auto half = static_cast<float>(m_width / 2);
    const engine::Vec2 top = camera->ScreenToWorldPoint({half, static_cast<float>(m_height)});
    if (Deadzone* zone = runtime.FindObjectOfType<Deadzone>()) {
        zone->GetTransform().SetPosition({top.x, top.y, 0.0f});
    }
    LF_GameManager* manager = LF_GameManager::Instance;
    if (manager == nullptr) {
        return;
    }
    const float startY = top.y - m_startBelowTop;
    manager->m_ballStart.y = startY;
    const engine::Vec3 start{manager->m_ballStart.x, startY, 0.0f};
    if (engine::GameObject* aimer = m_aimer.Get()) {
        aimer->GetTransform().SetPosition(start);
    }
    if (Ball* waiting = Ball::FindWaiting()) {
        waiting->GetTransform().SetPosition(start);
    }
}

}  // namespace lf

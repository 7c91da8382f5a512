/*
 * Watches the screen size each tick and, once no ball is in play, fits the field to a new one.
 * Refit works in a fixed order: camera size, camera height, remembered view, walls, then the
 * things that hang from the top edge. Each step reads what the earlier ones left in the camera, so
 * the order matters.
 */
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
    if (const engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>()) {
        RememberView(*camera);
    }
}

// The orthographic size is half the view's height: size 5 at camera y 0 gives a bottom of -5 and a
// height of 10.
void FieldRefit::RememberView(const engine::Camera& camera_) {
    const float height = 2.0f * camera_.m_orthographicSize;
    m_viewBottom = camera_.GetTransform().Position().y - 0.5f * height;
    m_viewHeight = height;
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
    // The stored size stays old while a move is under way, so the difference is still there on
    // later ticks and the refit is delayed, not lost.
    if ((engine::Screen::Width() == m_width && engine::Screen::Height() == m_height) ||
        MoveUnderWay()) {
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
    LF_GameManager* manager = LF_GameManager::Instance;
    // The board keeps its world place and the same share of the view under it, so it never
    // sinks under the bottom bar of a lower window.
    const bool board = manager != nullptr && manager->BaseLineTaken();
    if (const AspectZoom* zoom = GetGameObject().GetComponent<AspectZoom>()) {
        camera->m_orthographicSize =
            AspectZoom::SizeFor(zoom->m_sizes, camera->Aspect(), zoom->m_fitWidth,
                                zoom->m_fitHeight, camera->m_orthographicSize);
    }
    if (board && m_viewHeight > 0.0f) {
        // Say the old bottom is -5, the old height 10 and the base line at -3: the share is 0.2.
        // For a new height of 20 the camera goes to -3 - 4 + 10 = 3, its bottom is -7, and the
        // base line is again 4 of 20 above it.
        const float share = (manager->BaseLinePoint().y - m_viewBottom) / m_viewHeight;
        const float height = 2.0f * camera->m_orthographicSize;
        engine::Vec3 at = camera->GetTransform().Position();
        at.y = manager->BaseLinePoint().y - share * height + 0.5f * height;
        camera->GetTransform().SetPosition(at);
    }
    // Must follow the camera move, because the next refit takes its share from these values.
    RememberView(*camera);
    if (CollisionEdges* edges = GetGameObject().GetComponent<CollisionEdges>()) {
        edges->CreateEdges();
    }
    engine::Runtime& runtime = *engine::Runtime::Instance;
    // Whole pixels, as the board was laid out and its replays recorded.
    // NOLINTNEXTLINE(bugprone-integer-division)
    const auto half = static_cast<float>(m_width / 2);
    const engine::Vec2 top = camera->ScreenToWorldPoint({half, static_cast<float>(m_height)});
    if (Deadzone* zone = runtime.FindObjectOfType<Deadzone>()) {
        zone->GetTransform().SetPosition({top.x, top.y, 0.0f});
    }
    if (manager == nullptr) {
        return;
    }
    const float startY = top.y - m_startBelowTop;
    // The stored start, the aimer and a waiting ball move together so that they agree.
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

/*
 * Compares the screen size with the last one seen on every Update and, when either side differs,
 * recomputes the orthographic size of the camera on this object.
 */
#include "lumenfold/play/FieldRefit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "lumenfold/effects/AspectZoom.h"

namespace lf {

void FieldRefit::Start() {
    m_width = engine::Screen::Width();
    m_height = engine::Screen::Height();
}

void FieldRefit::Update() {
    if (engine::Screen::Width() == m_width && engine::Screen::Height() == m_height) {
        return;
    }
    // Stored before Refit, so when the camera or zoom is absent the early return there is not
    // repeated until the size changes again.
    m_width = engine::Screen::Width();
    m_height = engine::Screen::Height();
    Refit();
}

void FieldRefit::Refit() {
    engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>();
    const AspectZoom* zoom = GetGameObject().GetComponent<AspectZoom>();
    if (camera == nullptr || zoom == nullptr) {
        return;
    }
    camera->m_orthographicSize =
        AspectZoom::SizeFor(zoom->m_sizes, camera->Aspect(), zoom->m_fitWidth, zoom->m_fitHeight,
                            camera->m_orthographicSize);
}

}  // namespace lf

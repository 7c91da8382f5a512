/*
 * Sets the orthographic size of the camera on its own object when it wakes, from a table match or
 * a fitted area.
 */
#include "lumenfold/effects/AspectZoom.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace lf {

void AspectZoom::Awake() {
    FitCamera();
}

float AspectZoom::SizeFor(const std::vector<OrthoSize>& sizes_, float aspect_, float fitWidth_,
                          float fitHeight_, float camera_) {
    bool matched = false;
    float size = camera_;
    for (const OrthoSize& entry : sizes_) {
        // Exact on purpose: the table is keyed by the floats real screens report.
        if (aspect_ == entry.m_aspectRatio) {
            size = entry.m_cameraOrtho;
            matched = true;
        }
    }
    // Aspect 0.5 with the default 27.5 x 36.8 area needs 27.5 for the width and 18.4 for the
    // height, so the result is 27.5.
    if (!matched && fitWidth_ > 0.0f && fitHeight_ > 0.0f) {
        size = FitOrthoSize(aspect_, fitWidth_, fitHeight_);
    }
    return size;
}

void AspectZoom::FitCamera() {
    engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>();
    if (camera == nullptr) {
        return;
    }
    // Passing in the current size leaves the camera unchanged when no rule applies.
    camera->m_orthographicSize =
        SizeFor(m_sizes, camera->Aspect(), m_fitWidth, m_fitHeight, camera->m_orthographicSize);
}

}  // namespace lf

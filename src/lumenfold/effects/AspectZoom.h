#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "lumenfold/effects/AspectTable.h"
#include "lumenfold/effects/OrthoSize.h"

namespace lf {

// Sizes the camera on its object for the screen's shape, once, at creation.
// Every entry whose ratio equals the camera's aspect exactly applies, so the last
// match wins. Screens no entry names (most desktop windows) get the half height that
// shows m_fitWidth x m_fitHeight; with either at 0 or less they keep the camera's size.
class AspectZoom : public engine::Component {
public:
    std::vector<OrthoSize> m_sizes;
    float m_fitWidth = kLevelFitWidth;    // world units
    float m_fitHeight = kLevelFitHeight;  // world units

    void Awake() override;

    // The half height the rule above gives for a screen shape; camera_ is the size kept
    // when nothing applies.
    static float SizeFor(const std::vector<OrthoSize>& sizes_, float aspect_, float fitWidth_,
                         float fitHeight_, float camera_);

protected:
    void FitCamera();
};

}  // namespace lf

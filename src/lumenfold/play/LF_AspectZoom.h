#pragma once

#include "lumenfold/effects/AspectZoom.h"

namespace lf {

// The level camera's fit: sizes the view, then builds the field walls around it with
// the CollisionEdges on the same object.
class LF_AspectZoom : public AspectZoom {
public:
    void Awake() override;
};

}  // namespace lf

#pragma once

// Internal to engine/platform: rounded panels drawn without SVG, so corners stay smooth at
// any size.
#include "engine/platform/sdl/SdlHandles.h"

namespace engine {

struct ShapeImage {
    SurfacePtr m_surface;
    int m_pad = 0;  // the panel sits this many pixels in from every side of the image
};

// A white anti-aliased rounded rectangle of width_ x height_ pixels, over a soft black shadow
// falling shadow_ pixels below it when shadow_ > 0. Colour it with a colour mod.
ShapeImage RasterRoundedRect(int width_, int height_, float radius_, float shadow_);

// How far in from the panel's edges its image changes: further in, every row (and every
// column) of the image is the same, so a panel of any size is drawn from the image of one
// 2 * depth + 1 pixels across, its middle row and column stretched.
int RoundedRectEdgeDepth(float radius_, float shadow_);

}  // namespace engine

#pragma once

// Internal to engine/platform: one run of text as a white image.
#include <string>

#include "engine/platform/sdl/SdlHandles.h"

namespace engine {

struct TextImage {
    SurfacePtr m_surface;
    int m_penX = 0;  // where the first pen position sits in the image
    int m_top = 0;   // the image's top below the line box top (may be negative)
};

// Glyphs are placed one by one on the font's linear advances (what the layout measured)
// rather than shaped, so runs and line widths agree with the layout to the pixel.
TextImage RasterText(const std::string& fontAsset_, float size_, const std::string& utf8_);

}  // namespace engine

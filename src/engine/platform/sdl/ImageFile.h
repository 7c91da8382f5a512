#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Decoded pixels of an image file, four bytes per pixel in R, G, B, A order, rows top down.
struct RgbaImage {
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;

    Color At(int x_, int y_) const;
};

// Reads a PNG (or anything SDL_image reads); false, with one warning line, when it cannot.
bool LoadImageFile(const std::string& path_, RgbaImage& image_);

// Rasterises an SVG file at size_ x size_ pixels into a PNG; false, with one warning line, when it
// cannot.
bool RenderSvgToPng(const std::string& svgPath_, int size_, const std::string& pngPath_);

}  // namespace engine

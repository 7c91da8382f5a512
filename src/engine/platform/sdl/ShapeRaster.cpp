/*
 * Draws a rounded panel and its shadow pixel by pixel on the CPU. For each pixel centre a signed
 * distance to the panel's outline gives the body's coverage, and a second distance, to the same
 * outline moved down, gives the shadow. Both are blended into one image with straight alpha.
 */
#include "engine/platform/sdl/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr float kShadowOpacity = 0.3f;
constexpr float kShadowDrop = 0.4f;  // of the shadow size: light comes from above

// Signed distance from a rounded box centred at the origin (negative inside).
float RoundedBoxDistance(float px_, float py_, float halfW_, float halfH_, float radius_) {
    // Measured from the centre of the nearest corner's circle. With half sizes 10, radius 4 and
    // the point (10, 0), qx is 4 and qy is -6, so the result is 4 + 0 - 4 = 0: on the edge.
    const float qx = std::fabs(px_) - (halfW_ - radius_);
    const float qy = std::fabs(py_) - (halfH_ - radius_);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius_;
}

float SmoothStep(float edge0_, float edge1_, float x_) {
    const float t = std::clamp((x_ - edge0_) / (edge1_ - edge0_), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

ShapeImage RasterRoundedRect(int width_, int height_, float radius_, float shadow_) {
    ShapeImage image;
    if (width_ <= 0 || height_ <= 0) {
        return image;
    }
    const float halfW = width_ * 0.5f;
    const float halfH = height_ * 0.5f;
    // A radius over half the shorter side would make the corner circles overlap, so it stops there
    // and the ends become half circles.
    const float radius = std::clamp(radius_, 0.0f, std::min(halfW, halfH));
    const float blur = std::max(shadow_, 0.0f);
    const float drop = blur * kShadowDrop;
    // The shadow reaches blur + drop below the panel, and every side gets that much to keep the
    // panel centred. A shadow of 10 drops 4 and pads 14, so a 100 x 40 panel makes a 128 x 68
    // image.
    image.m_pad = blur > 0.0f ? static_cast<int>(std::ceil(blur + drop)) : 0;
    const int w = width_ + 2 * image.m_pad;
    const int h = height_ + 2 * image.m_pad;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return image;
    }
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        const float py = y + 0.5f - cy;
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f - cx;
            const float d = RoundedBoxDistance(px, py, halfW, halfH, radius);
            // A one-pixel ramp across the outline: full half a pixel inside, 0.5 on it, nothing
            // half a pixel outside.
            const float body = std::clamp(0.5f - d, 0.0f, 1.0f);
            float shade = 0.0f;
            if (blur > 0.0f && body < 1.0f) {
                const float ds = RoundedBoxDistance(px, py - drop, halfW, halfH, radius);
                // Full strength until half a blur inside the moved outline, gone one blur outside
                // it.
                shade = kShadowOpacity * (1.0f - SmoothStep(-blur * 0.5f, blur, ds));
            }
            // White body over black shadow, kept as straight (not premultiplied) alpha.
            const float alpha = body + shade * (1.0f - body);
            const uint32_t a = static_cast<uint32_t>(std::lround(alpha * 255.0f));
            // Dividing by alpha undoes the blend's weighting: body 0.25 over shade 0.2 gives alpha
            // 0.4, stored as 102, and grey 159. Alpha 0 would divide by zero, so such pixels are
            // plain white.
            const uint32_t v =
                alpha > 0.0f ? static_cast<uint32_t>(std::lround(255.0f * body / alpha)) : 255u;
            row[x] = (a << 24) | (v << 16) | (v << 8) | v;
        }
    }
    image.m_surface.reset(surface);
    return image;
}

int RoundedRectEdgeDepth(float radius_, float shadow_) {
    // The corner's curve, then the shadow's drop, with room for the edge's antialiasing.
    const float blur = std::max(shadow_, 0.0f);
    // Radius 8 with shadow 10 gives 8 + 4 + 2 = 14.
    return static_cast<int>(std::ceil(std::max(radius_, 0.0f) + blur * kShadowDrop)) + 2;
}

}  // namespace engine

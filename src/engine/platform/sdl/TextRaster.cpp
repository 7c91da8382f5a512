#include "engine/platform/sdl/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/platform/Fonts.h"
#include "engine/platform/sdl/FontCache.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

struct Placed {
    char32_t m_codepoint;
    int m_x;
};

// Glyph images are white; only coverage needs combining, and the stronger one wins where
// neighbours overlap.
void MergeCoverage(SDL_Surface& into_, const SDL_Surface& glyph_, int x_) {
    for (int y = 0; y < glyph_.h && y < into_.h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(glyph_.pixels) + y * glyph_.pitch);
        auto* dst =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(into_.pixels) + y * into_.pitch);
        for (int x = 0; x < glyph_.w; ++x) {
            const int tx = x_ + x;
            if (tx < 0 || tx >= into_.w) {
                continue;
            }
            const uint32_t a = src[x] & 0xff000000u;
            if (a > (dst[tx] & 0xff000000u)) {
                dst[tx] = a | 0x00ffffffu;
            }
        }
    }
}

}  // namespace

TextImage RasterText(const std::string& fontAsset_, float size_, const std::string& utf8_) {
    TextImage image;
    const int pixels = static_cast<int>(std::lround(size_));
    FontCache& cache = FontCache::Instance();
    TTF_Font* font = cache.AtSize(fontAsset_, pixels);
    if (font == nullptr || utf8_.empty()) {
        return image;
    }
    const int fontAscent = TTF_FontAscent(font);
    const int height = TTF_FontHeight(font);
    const FontMetrics& metrics = GetFontMetrics(fontAsset_);

    std::vector<Placed> placed;
    const std::u32string text = Utf8ToUtf32(utf8_);
    placed.reserve(text.size());
    float pen = 0.0f;
    int minX = 0;
    int maxX = 0;
    for (char32_t cp : text) {
        const int x = static_cast<int>(std::lround(pen));
        pen += metrics.Advance(cp, size_);
        if (cp < 0x20) {
            continue;
        }
        if (const GlyphImage* glyph = cache.Glyph(fontAsset_, pixels, cp)) {
            minX = std::min(minX, x + glyph->m_offsetX);
            maxX = std::max(maxX, x + glyph->m_offsetX + glyph->m_surface->w);
            placed.push_back({cp, x});
        }
    }
    if (placed.empty() || maxX <= minX) {
        return image;
    }

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, maxX - minX, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return image;
    }
    SDL_FillRect(surface, nullptr, 0x00ffffffu);
    for (const Placed& p : placed) {
        if (const GlyphImage* glyph = cache.Glyph(fontAsset_, pixels, p.m_codepoint)) {
            MergeCoverage(*surface, *glyph->m_surface, p.m_x + glyph->m_offsetX - minX);
        }
    }
    image.m_surface.reset(surface);
    image.m_penX = -minX;
    image.m_top = static_cast<int>(std::lround(metrics.Ascent(size_))) - fontAscent;
    return image;
}

}  // namespace engine

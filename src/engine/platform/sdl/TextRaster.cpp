#include "engine/platform/sdl/TextRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Fonts.h"
#include "engine/platform/sdl/FontCache.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

// Glyph images are white; only coverage needs combining, and the stronger one wins where
// neighbours overlap, so the order glyphs are merged in never shows.
int MergeCoverage(SDL_Surface& into_, const SDL_Surface& glyph_, int x_, uint32_t rgb_) {
    int left = into_.w;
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
                dst[tx] = a | rgb_;
                left = std::min(left, tx);
            }
        }
    }
    return left;
}

}  // namespace

TextPlacement PlaceText(const std::string& fontAsset_, float size_, const std::string& utf8_) {
    TextPlacement placement;
    placement.m_pixels = static_cast<int>(std::lround(size_));
    FontCache& cache = FontCache::Instance();
    TTF_Font* font = cache.AtSize(fontAsset_, placement.m_pixels);
    if (font == nullptr || utf8_.empty()) {
        return placement;
    }
    const int fontAscent = TTF_FontAscent(font);
    placement.m_height = TTF_FontHeight(font);
    const FontMetrics& metrics = GetFontMetrics(fontAsset_);
    placement.m_top = static_cast<int>(std::lround(metrics.Ascent(size_))) - fontAscent;

    const std::u32string text = Utf8ToUtf32(utf8_);
    placement.m_glyphs.reserve(text.size());
    float pen = 0.0f;
    for (char32_t cp : text) {
        const int x = static_cast<int>(std::lround(pen));
        pen += metrics.Advance(cp, size_);
        if (cp < 0x20) {
            continue;
        }
        if (const GlyphImage* glyph = cache.Glyph(fontAsset_, placement.m_pixels, cp)) {
            placement.m_minX = std::min(placement.m_minX, x + glyph->m_offsetX);
            placement.m_maxX =
                std::max(placement.m_maxX, x + glyph->m_offsetX + glyph->m_surface->w);
            placement.m_glyphs.push_back({cp, x});
        }
    }
    return placement;
}

int MergeGlyphs(SDL_Surface& into_, const std::string& fontAsset_, const TextPlacement& placement_,
                size_t from_, uint32_t rgb_) {
    FontCache& cache = FontCache::Instance();
    int left = into_.w;
    for (size_t i = from_; i < placement_.m_glyphs.size(); ++i) {
        const TextPlacement::Glyph& p = placement_.m_glyphs[i];
        if (const GlyphImage* glyph = cache.Glyph(fontAsset_, placement_.m_pixels, p.m_codepoint)) {
            left =
                std::min(left, MergeCoverage(into_, *glyph->m_surface,
                                             p.m_x + glyph->m_offsetX - placement_.m_minX, rgb_));
        }
    }
    return left;
}

TextImage RasterText(const std::string& fontAsset_, float size_, const std::string& utf8_,
                     uint32_t rgb_) {
    TextImage image;
    const TextPlacement placement = PlaceText(fontAsset_, size_, utf8_);
    if (placement.Empty()) {
        return image;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, placement.m_maxX - placement.m_minX, placement.m_height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return image;
    }
    SDL_FillRect(surface, nullptr, rgb_ & 0x00ffffffu);
    MergeGlyphs(*surface, fontAsset_, placement, 0, rgb_ & 0x00ffffffu);
    image.m_surface.reset(surface);
    image.m_penX = -placement.m_minX;
    image.m_top = placement.m_top;
    return image;
}

}  // namespace engine

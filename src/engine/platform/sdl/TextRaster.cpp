/*
 * Turns a UTF-8 string into an image in two stages. PlaceText puts the text in visual order, picks
 * a face for each letter, and works out positions and bounds without touching pixels. MergeGlyphs
 * then fetches the same glyph images from the shared FontCache and merges them into a surface,
 * starting from any glyph, so a caller can add only the later ones. RasterText runs both on a
 * fresh surface of exactly the placement's size.
 */
#include "engine/platform/sdl/TextRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Fonts.h"
#include "engine/platform/VisualOrder.h"
#include "engine/platform/sdl/FontCache.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

// Glyph images are white; only coverage needs combining, and the stronger one wins where
// neighbours overlap, so the order glyphs are merged in never shows.
int MergeCoverage(SDL_Surface& into_, const SDL_Surface& glyph_, int x_, int y_, uint32_t rgb_) {
    // Starts at the width, which as a result means that no pixel changed; otherwise the leftmost
    // changed column is returned.
    int left = into_.w;
    // Rows outside the target are clipped: with y_ = -3 the copy starts at the glyph's row 3.
    for (int y = std::max(0, -y_); y < glyph_.h && y + y_ < into_.h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(glyph_.pixels) + y * glyph_.pitch);
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(into_.pixels) +
                                                (y + y_) * into_.pitch);
        for (int x = 0; x < glyph_.w; ++x) {
            const int tx = x_ + x;
            if (tx < 0 || tx >= into_.w) {
                continue;
            }
            // Alpha sits in the top byte, so it compares correctly without shifting. Zero coverage
            // never beats what is there. rgb_ is OR-ed in below it and must have an empty top
            // byte.
            const uint32_t a = src[x] & 0xff000000u;
            if (a > (dst[tx] & 0xff000000u)) {
                dst[tx] = a | rgb_;
                left = std::min(left, tx);
            }
        }
    }
    return left;
}

// Scripts whose letters a font must shape to be read, by block.
struct ShapedBlock {
    // Both ends are inclusive. PlaceText compares m_script by address, which holds for letters of
    // the same block.
    char32_t m_first;
    char32_t m_last;
    const char* m_script;
};
constexpr ShapedBlock kShapedBlocks[] = {
    {0x0900, 0x097f, "Deva"}, {0x0980, 0x09ff, "Beng"}, {0x0a00, 0x0a7f, "Guru"},
    {0x0a80, 0x0aff, "Gujr"}, {0x0b00, 0x0b7f, "Orya"}, {0x0b80, 0x0bff, "Taml"},
    {0x0c00, 0x0c7f, "Telu"}, {0x0c80, 0x0cff, "Knda"}, {0x0d00, 0x0d7f, "Mlym"},
    {0x0d80, 0x0dff, "Sinh"}, {0x0e00, 0x0e7f, "Thai"}, {0x0e80, 0x0eff, "Laoo"},
    {0x0f00, 0x0fff, "Tibt"}, {0x1000, 0x109f, "Mymr"}, {0x1780, 0x17ff, "Khmr"},
    {0xa8e0, 0xa8ff, "Deva"},
};

const char* ShapedScript(char32_t cp_) {
    for (const ShapedBlock& block : kShapedBlocks) {
        if (cp_ >= block.m_first && cp_ <= block.m_last) {
            return block.m_script;
        }
    }
    return nullptr;
}

// Joiners steer the shaping of the letters around them.
bool IsJoiner(char32_t cp_) {
    // The zero-width non-joiner and joiner lie in none of the blocks above, so without this test
    // they would cut a run in two.
    return cp_ == 0x200c || cp_ == 0x200d;
}

}  // namespace

TextPlacement PlaceText(const std::string& fontAsset_, float size_, const std::string& utf8_) {
    TextPlacement placement;
    // Glyphs are drawn at a whole pixel size while advances use the exact one: at 16.4 the images
    // are 16 pixels but the pen moves for 16.4.
    placement.m_pixels = static_cast<int>(std::lround(size_));
    FontCache& cache = FontCache::Instance();
    TTF_Font* font = cache.AtSize(fontAsset_, placement.m_pixels);
    if (font == nullptr || utf8_.empty()) {
        return placement;
    }
    const int fontAscent = TTF_FontAscent(font);
    placement.m_height = TTF_FontHeight(font);
    const FontMetrics& metrics = GetFontMetrics(fontAsset_);
    // Puts the face's baseline on the rounded metric ascent: an ascent of 14.6 and a font ascent
    // of 17 give a top of 15 - 17 = -2.
    placement.m_top = static_cast<int>(std::lround(metrics.Ascent(size_))) - fontAscent;

    const std::u32string logical = Utf8ToUtf32(utf8_);
    const std::u32string text = VisualOrder(logical);
    // Set when reordering moved something, and below for shaped runs: there a glyph's look or
    // place depends on its neighbours.
    placement.m_contextual = text != logical;
    placement.m_glyphs.reserve(text.size());
    // Faces from other fonts hang from the same baseline; the image grows to hold them.
    int minY = 0;
    int maxY = placement.m_height;
    float pen = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t cp = text[i];
        // Only the position is rounded, never the pen, so errors don't add up: advances of 7.4
        // place glyphs at 0, 7, 15 and 22.
        const int x = static_cast<int>(std::lround(pen));
        if (cp < 0x20) {
            pen += metrics.Advance(cp, size_);
            continue;
        }
        const std::string& face = cache.FaceFor(fontAsset_, cp);
        const char* script = ShapedScript(cp);
        const GlyphImage* glyph = nullptr;
        std::string shaped;
        if (script != nullptr) {
            size_t end = i + 1;
            // A run takes in following letters of the same script and face, and joiners whatever
            // their face. It is shaped as one image, since its letters may change form or order
            // together.
            while (end < text.size() &&
                   (IsJoiner(text[end]) || (ShapedScript(text[end]) == script &&
                                            &cache.FaceFor(fontAsset_, text[end]) == &face))) {
                ++end;
            }
            const std::u32string_view word = std::u32string_view(text).substr(i, end - i);
            shaped = Utf32ToUtf8(word);
            glyph = cache.Shaped(face, placement.m_pixels, shaped, script);
            placement.m_contextual = true;
            // The loop's own increment then lands on the first letter after the run.
            i = end - 1;
            if (glyph != nullptr) {
                // Shaping can change the width, so the pen moves by the image's width. Without an
                // image the letters' own advances keep the gap they would have filled.
                pen += static_cast<float>(glyph->m_surface->w);
            } else {
                for (char32_t letter : word) {
                    pen += metrics.Advance(letter, size_);
                }
            }
        } else {
            glyph = cache.Glyph(face, placement.m_pixels, cp);
            pen += metrics.Advance(cp, size_);
        }
        if (glyph != nullptr) {
            // Lines the baselines up. A fallback glyph with ascent 20 beside a font ascent of 17
            // gets y = -3, above the image's top for now.
            const int y = fontAscent - glyph->m_ascent;
            placement.m_minX = std::min(placement.m_minX, x + glyph->m_offsetX);
            placement.m_maxX =
                std::max(placement.m_maxX, x + glyph->m_offsetX + glyph->m_surface->w);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y + glyph->m_surface->h);
            // m_face borrows the string FaceFor returned, so that string must outlive the
            // placement. For a run, cp is just its first letter; the non-empty shaped text is what
            // MergeGlyphs goes by.
            placement.m_glyphs.push_back({cp, x, y, &face, std::move(shaped), script});
        }
    }
    for (TextPlacement::Glyph& glyph : placement.m_glyphs) {
        // Makes the highest glyph start at row 0. With minY = -3 all move down 3 and m_top goes up
        // 3, so the baseline stays where it was on screen.
        glyph.m_y -= minY;
    }
    placement.m_top += minY;
    placement.m_height = maxY - minY;
    return placement;
}

int MergeGlyphs(SDL_Surface& into_, const TextPlacement& placement_, size_t from_, uint32_t rgb_) {
    FontCache& cache = FontCache::Instance();
    int left = into_.w;
    for (size_t i = from_; i < placement_.m_glyphs.size(); ++i) {
        const TextPlacement::Glyph& p = placement_.m_glyphs[i];
        // The placement holds no images, so each is looked up again with the same face, size and
        // text; one that can't be had is left out.
        const GlyphImage* glyph =
            p.m_shaped.empty()
                ? cache.Glyph(*p.m_face, placement_.m_pixels, p.m_codepoint)
                : cache.Shaped(*p.m_face, placement_.m_pixels, p.m_shaped, p.m_script);
        if (glyph != nullptr) {
            // Subtracting m_minX keeps overhang on the left inside the image: with m_minX = -2, a
            // glyph at x 0 with offset -2 starts in column 0.
            left = std::min(
                left, MergeCoverage(into_, *glyph->m_surface,
                                    p.m_x + glyph->m_offsetX - placement_.m_minX, p.m_y, rgb_));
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
    // Starts every pixel transparent, as merging compares alpha, but already in the text's colour,
    // so filtering at the edges blends in no black.
    SDL_FillRect(surface, nullptr, rgb_ & 0x00ffffffu);
    MergeGlyphs(*surface, placement, 0, rgb_ & 0x00ffffffu);
    image.m_surface.reset(surface);
    // Where the pen started within the image: m_minX = -2 gives column 2.
    image.m_penX = -placement.m_minX;
    image.m_top = placement.m_top;
    return image;
}

}  // namespace engine

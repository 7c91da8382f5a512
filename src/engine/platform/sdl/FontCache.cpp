/*
 * Loads each font file once and hands out faces and glyph images made from it. Glyph() gets its
 * face from AtSize(), which gets the file's bytes from File(); Reference() goes straight to
 * File(). Font files stay for the whole run, while sized faces and glyph images sit in bounded LRU
 * caches, so pointers to those are short-lived.
 */
#include "engine/platform/sdl/FontCache.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

FontCache& FontCache::Instance() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    m_ttfReady = TTF_Init() == 0;
    if (!m_ttfReady) {
        LogWarning(std::string("fonts are unavailable, text will not be drawn: ") + TTF_GetError());
    }
}

FontCache::FontFile& FontCache::File(const std::string& fontAsset_) {
    auto it = m_files.find(fontAsset_);
    if (it != m_files.end()) {
        return *it->second;
    }
    // The entry is stored even when loading fails, so a missing or broken font is read and warned
    // about once, and later calls find it with m_usable false.
    auto file = std::make_unique<FontFile>();
    const std::string path = ResolveAssetPath(fontAsset_);
    std::ifstream in(path, std::ios::binary);
    file->m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!m_ttfReady) {
        // Already reported once by the constructor.
    } else if (file->m_bytes.empty()) {
        LogWarning("font " + path +
                   " is missing; text in it uses stand-in widths and is not drawn");
    } else {
        file->m_reference.reset(Open(*file, kReferenceSize));
        if (file->m_reference) {
            TTF_SetFontHinting(file->m_reference.get(), TTF_HINTING_NONE);
            file->m_usable = true;
        } else {
            LogWarning("font " + path + " cannot be read (" + TTF_GetError() +
                       "); text in it uses stand-in widths and is not drawn");
        }
    }
    return *m_files.emplace(fontAsset_, std::move(file)).first->second;
}

TTF_Font* FontCache::Open(FontFile& file_, int pixels_) {
    // SDL reads straight from m_bytes without copying, and a face keeps reading from it while in
    // use. The bytes must therefore stay unchanged for as long as any face of this file is open.
    SDL_RWops* rw =
        SDL_RWFromConstMem(file_.m_bytes.data(), static_cast<int>(file_.m_bytes.size()));
    // The 1 hands the stream over to SDL_ttf, which closes it even when opening fails.
    TTF_Font* font = rw != nullptr ? TTF_OpenFontRW(rw, 1, pixels_) : nullptr;
    if (font != nullptr) {
        TTF_SetFontKerning(font, 0);
    }
    return font;
}

TTF_Font* FontCache::Reference(const std::string& fontAsset_) {
    return File(fontAsset_).m_reference.get();
}

TTF_Font* FontCache::AtSize(const std::string& fontAsset_, int pixels_) {
    FontFile& file = File(fontAsset_);
    if (!file.m_usable || pixels_ <= 0) {
        return nullptr;
    }
    const std::string key = fontAsset_ + '|' + std::to_string(pixels_);
    // Every call is its own "frame", so only the face being handed out is kept for sure.
    m_sized.BeginFrame();
    if (FontPtr* found = m_sized.Find(key)) {
        return found->get();
    }
    FontPtr font(Open(file, pixels_));
    if (!font) {
        return nullptr;
    }
    // Light hinting keeps stems crisp without moving glyphs off the linear advances.
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    // Each face costs 1 against the limit of 24, so the cache is bounded by number of faces, not
    // by their memory.
    return m_sized.Insert(key, std::move(font), 1).get();
}

const GlyphImage* FontCache::Glyph(const std::string& fontAsset_, int pixels_,
                                   char32_t codepoint_) {
    const std::string key = fontAsset_ + '|' + std::to_string(pixels_) + '|' +
                            std::to_string(static_cast<uint32_t>(codepoint_));
    m_glyphs.BeginFrame();
    if (GlyphImage* found = m_glyphs.Find(key)) {
        // An entry without a surface records that there is nothing to draw, as for a space, and
        // saves asking the font again.
        return found->m_surface ? found : nullptr;
    }
    TTF_Font* font = AtSize(fontAsset_, pixels_);
    if (font == nullptr) {
        return nullptr;
    }
    GlyphImage glyph;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    const bool hasInk =
        TTF_GlyphMetrics32(font, codepoint_, &minX, &maxX, &minY, &maxY, &advance) == 0 &&
        maxX > minX && maxY > minY;
    if (hasInk) {
        glyph.m_surface.reset(
            TTF_RenderGlyph32_Blended(font, codepoint_, SDL_Color{255, 255, 255, 255}));
        // With minX -3 the image starts 3 pixels left of the pen; with minX 2 the offset stays 0.
        glyph.m_offsetX = minX < 0 ? minX : 0;
    }
    // The cost is the pixel memory plus 64 for the entry itself: a pitch of 80 and 30 rows count
    // as 2464. Empty glyphs still count 64, so they cannot pile up without limit.
    const size_t bytes = glyph.m_surface
                             ? static_cast<size_t>(glyph.m_surface->pitch) * glyph.m_surface->h + 64
                             : 64;
    GlyphImage& stored = m_glyphs.Insert(key, std::move(glyph), bytes);
    return stored.m_surface ? &stored : nullptr;
}

}  // namespace engine

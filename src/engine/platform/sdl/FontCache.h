#pragma once

// Internal to engine/platform: font files and faces shared by the metrics and the drawing.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/LruCache.h"
#include "engine/platform/sdl/SdlHandles.h"

namespace engine {

// A white image of one glyph and where its left edge sits from the pen (negative when the
// glyph reaches back over the pen).
struct GlyphImage {
    SurfacePtr m_surface;
    int m_offsetX = 0;
};

// Main thread only; lives for the whole run.
class FontCache {
public:
    // Metrics come from this size, unhinted, and scale linearly.
    static constexpr int kReferenceSize = 1024;

    static FontCache& Instance();

    // Null when the font is missing or broken (warned once per font).
    TTF_Font* Reference(const std::string& fontAsset_);
    // The font at a pixel size for drawing, without kerning; valid until the next call.
    TTF_Font* AtSize(const std::string& fontAsset_, int pixels_);
    // Null for a glyph with nothing to draw; valid until the next call.
    const GlyphImage* Glyph(const std::string& fontAsset_, int pixels_, char32_t codepoint_);

private:
    struct FontFile {
        std::vector<char> m_bytes;
        FontPtr m_reference;
        bool m_usable = false;
    };

    FontCache();
    FontFile& File(const std::string& fontAsset_);
    TTF_Font* Open(FontFile& file_, int pixels_);

    bool m_ttfReady = false;
    std::unordered_map<std::string, std::unique_ptr<FontFile>> m_files;
    LruCache<FontPtr> m_sized{24};  // one "byte" per face
    LruCache<GlyphImage> m_glyphs{16u << 20};
};

}  // namespace engine

#pragma once

// Internal to engine/platform: font files and faces shared by the metrics and the drawing.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/platform/LruCache.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/platform/sdl/SystemFonts.h"

namespace engine {

// A white image of one glyph and where its left edge sits from the pen (negative when the
// glyph reaches back over the pen).
struct GlyphImage {
    SurfacePtr m_surface;
    int m_offsetX = 0;
    int m_ascent = 0;  // of its face at its size: the image's baseline from its top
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
    // A run of one script that needs shaping (ISO 15924 script_, as "Deva"), shaped and drawn
    // whole by the face; null when it has nothing to draw; valid until the next call.
    const GlyphImage* Shaped(const std::string& face_, int pixels_, const std::string& utf8_,
                             const char* script_);
    // The face that draws codepoint_ for text in fontAsset_: that font when it has the glyph,
    // else the first of the system's fonts that has it (none in a page), else that font again
    // (its missing-glyph box, warned once). Usable wherever a font asset is; the reference
    // lives for the whole run.
    const std::string& FaceFor(const std::string& fontAsset_, char32_t codepoint_);
    // The letters asked for so far that no font has, each drawn as its font's box.
    size_t UncoveredCount() const { return m_uncovered.size(); }

private:
    struct FontFile {
        std::vector<char> m_bytes;
        int m_index = 0;  // the face in a collection
        FontPtr m_reference;
        bool m_usable = false;
    };

    FontCache();
    ~FontCache();
    FontFile& File(const std::string& fontAsset_);
    TTF_Font* Open(FontFile& file_, int pixels_);
    const SystemFonts& System(bool bold_);

    bool m_ttfReady = false;
    std::unordered_map<std::string, std::unique_ptr<FontFile>> m_files;
    std::unique_ptr<SystemFonts> m_system[2];  // regular and bold, once searched
    std::unordered_map<std::string, std::unordered_map<char32_t, const std::string*>> m_faceFor;
    bool m_uncoveredWarned = false;
    std::unordered_set<char32_t> m_uncovered;
    LruCache<FontPtr> m_sized{24};  // one "byte" per face
    LruCache<GlyphImage> m_glyphs{16u << 20};
};

}  // namespace engine

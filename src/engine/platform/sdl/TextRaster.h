#pragma once

// Internal to engine/platform: one run of text as an image.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/VisualOrder.h"
#include "engine/platform/sdl/SdlHandles.h"

namespace engine {

struct TextImage {
    SurfacePtr m_surface;
    int m_penX = 0;  // where the first pen position sits in the image
    int m_top = 0;   // the image's top below the line box top (may be negative)
};

// Where each inked glyph of a run sits, left to right. Glyphs are placed one by one on the
// linear advances (what the layout measured) rather than shaped, so runs and line widths agree
// with the layout to the pixel; a run's glyphs sit the same whatever follows them. A letter the
// run's font lacks is drawn from the system font that has it, at the same size and baseline.
// Two kinds of text differ, and set m_contextual, as there a glyph's place or look depends on
// what follows: text holding right-to-left letters is first put in its visual order, Arabic
// letters in their joined forms; and letters of scripts whose signs join and reorder
// (Devanagari, Thai and the like) are shaped by their font a word at a time, each word one
// entry that advances by its shaped width.
struct TextPlacement {
    struct Glyph {
        char32_t m_codepoint;
        int m_x;
        int m_y;                    // of its image's top, from the run's image top
        const std::string* m_face;  // lives for the whole run
        std::string m_shaped;       // a shaped word, from m_codepoint on; else empty
        const char* m_script = nullptr;
    };
    std::vector<Glyph> m_glyphs;
    int m_pixels = 0;  // the face's size
    int m_minX = 0;    // the ink's extent from the first pen position
    int m_maxX = 0;
    int m_height = 0;
    int m_top = 0;
    bool m_contextual = false;
    bool Empty() const { return m_glyphs.empty() || m_maxX <= m_minX; }
};

TextPlacement PlaceText(const std::string& fontAsset_, float size_, const std::string& utf8_);

// Merges the glyphs from from_ on into an image whose column 0 is the placement's m_minX, in
// colour rgb_ with the coverage as alpha. Returns the leftmost column written (the image's
// width when none is).
int MergeGlyphs(SDL_Surface& into_, const TextPlacement& placement_, size_t from_, uint32_t rgb_);

// The run in colour rgb_ (0xRRGGBB), its image just wide enough for its ink.
TextImage RasterText(const std::string& fontAsset_, float size_, const std::string& utf8_,
                     uint32_t rgb_ = 0xffffffu);

}  // namespace engine

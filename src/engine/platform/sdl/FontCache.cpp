/*
 * Turns font names into opened faces, white glyph images and fallback choices, and keeps the
 * results for repeat requests. File reads a font's bytes once, and both the reference face and the
 * sized faces work from that memory. Glyph and Shaped get their face from AtSize and share one
 * image cache. FaceFor goes through Reference, then through the system's fonts, and the name it
 * returns can be passed to the other calls.
 */
#include "engine/platform/sdl/FontCache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SystemFonts.h"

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

// Members go in reverse order of declaration, so the sized faces, and each file's reference face,
// go before the bytes they read.
FontCache::~FontCache() = default;

// Failures are stored as well, so a missing font is neither read nor reported again. The entry
// sits behind a pointer, so its address holds while the map grows.
FontCache::FontFile& FontCache::File(const std::string& fontAsset_) {
    auto it = m_files.find(fontAsset_);
    if (it != m_files.end()) {
        return *it->second;
    }
    auto file = std::make_unique<FontFile>();
    std::string path = ResolveAssetPath(fontAsset_);
    // An absolute path may name a face inside a collection: "/a/b.ttc#2" becomes index 2 and path
    // "/a/b.ttc". In other paths a '#' is left as part of the name.
    if (const size_t hash = path.rfind('#'); hash != std::string::npos && path.front() == '/') {
        file->m_index = std::atoi(path.c_str() + hash + 1);
        path.resize(hash);
    }
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields no bytes, so missing and empty files take the same
    // branch below.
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
    // The stream points into m_bytes without copying, so those bytes must stay unchanged for as
    // long as a face is open. The 1 passed below hands the stream to SDL_ttf, which closes it.
    SDL_RWops* rw =
        SDL_RWFromConstMem(file_.m_bytes.data(), static_cast<int>(file_.m_bytes.size()));
    TTF_Font* font = rw != nullptr ? TTF_OpenFontIndexRW(rw, 1, pixels_, file_.m_index) : nullptr;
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
    // Each face weighs 1 against a limit of 24, so the cache counts faces rather than memory.
    return m_sized.Insert(key, std::move(font), 1).get();
}

const GlyphImage* FontCache::Glyph(const std::string& fontAsset_, int pixels_,
                                   char32_t codepoint_) {
    const std::string key = fontAsset_ + '|' + std::to_string(pixels_) + '|' +
                            std::to_string(static_cast<uint32_t>(codepoint_));
    m_glyphs.BeginFrame();
    if (GlyphImage* found = m_glyphs.Find(key)) {
        // An entry without a surface records that there is nothing to draw, which spares blank
        // glyphs a second measurement.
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
    // A failed lookup or an empty box, as a space has, skips the rendering and leaves the surface
    // null.
    const bool hasInk =
        TTF_GlyphMetrics32(font, codepoint_, &minX, &maxX, &minY, &maxY, &advance) == 0 &&
        maxX > minX && maxY > minY;
    glyph.m_ascent = TTF_FontAscent(font);
    if (hasInk) {
        glyph.m_surface.reset(
            TTF_RenderGlyph32_Blended(font, codepoint_, SDL_Color{255, 255, 255, 255}));
        // A glyph starting 3 pixels left of the pen gets -3; one starting 2 pixels right of it
        // gets 0.
        glyph.m_offsetX = minX < 0 ? minX : 0;
    }
    // The flat 64 makes blank entries count against the limit too. A pitch of 128 and a height of
    // 32 come to 4096 + 64 = 4160.
    const size_t bytes = glyph.m_surface
                             ? static_cast<size_t>(glyph.m_surface->pitch) * glyph.m_surface->h + 64
                             : 64;
    GlyphImage& stored = m_glyphs.Insert(key, std::move(glyph), bytes);
    return stored.m_surface ? &stored : nullptr;
}

const GlyphImage* FontCache::Shaped(const std::string& face_, int pixels_, const std::string& utf8_,
                                    const char* script_) {
    // The text goes last because it may itself contain the separator. script_ must not be null,
    // since it is appended as a C string.
    const std::string key = face_ + '|' + std::to_string(pixels_) + '|' + script_ + '|' + utf8_;
    m_glyphs.BeginFrame();
    if (GlyphImage* found = m_glyphs.Find(key)) {
        return found->m_surface ? found : nullptr;
    }
    TTF_Font* font = AtSize(face_, pixels_);
    if (font == nullptr) {
        return nullptr;
    }
    GlyphImage glyph;
    glyph.m_ascent = TTF_FontAscent(font);
    // Without a shaper the word is still drawn, its letters side by side.
    TTF_SetFontScriptName(font, script_);
    // The word is one image whose m_offsetX stays 0. A failed render is stored like a blank one
    // and gives null from then on.
    glyph.m_surface.reset(
        TTF_RenderUTF8_Blended(font, utf8_.c_str(), SDL_Color{255, 255, 255, 255}));
    const size_t bytes = glyph.m_surface
                             ? static_cast<size_t>(glyph.m_surface->pitch) * glyph.m_surface->h + 64
                             : 64;
    GlyphImage& stored = m_glyphs.Insert(key, std::move(glyph), bytes);
    return stored.m_surface ? &stored : nullptr;
}

const SystemFonts& FontCache::System(bool bold_) {
    if (m_system[bold_]) {
        return *m_system[bold_];
    }
    // True while the other weight has not been searched, so two empty searches give one warning.
    const bool first = !m_system[!bold_];
    m_system[bold_] = std::make_unique<SystemFonts>(bold_);
    // Said once, on the first search.
    if (m_system[bold_]->Count() == 0 && first) {
        LogWarning(SystemFonts::kNoneFound);
    }
    return *m_system[bold_];
}

// The stored pointers refer to keys of m_files. Entries there are never removed and a rehash does
// not move them, so the pointers stay good.
const std::string& FontCache::FaceFor(const std::string& fontAsset_, char32_t codepoint_) {
    auto& faces = m_faceFor[fontAsset_];
    if (auto it = faces.find(codepoint_); it != faces.end()) {
        return *it->second;
    }
    TTF_Font* own = Reference(fontAsset_);
    // Reference has just put the font into m_files, even if it failed to load, so this find cannot
    // miss.
    const std::string* face = &m_files.find(fontAsset_)->first;
    // Controls and spaces stay with the text's own font, which sets the line's spacing.
    const bool drawn = codepoint_ > 0x20 && codepoint_ != 0xa0 && codepoint_ != 0x200b;
    if (own != nullptr && drawn && TTF_GlyphIsProvided32(own, codepoint_) == 0) {
        // A bold font's letters come from bold faces where the system has them.
        const char* style = TTF_FontFaceStyleName(own);
        const bool bold = style != nullptr && std::strstr(style, "Bold") != nullptr;
        const SystemFonts& system = System(bold);
        bool found = false;
        for (size_t i = 0; i < system.Count(); ++i) {
            // Covers is asked before the font is loaded; the opened face must then confirm the
            // glyph before it is chosen.
            if (!system.Covers(i, codepoint_)) {
                continue;
            }
            TTF_Font* fallback = Reference(system.Key(i));
            if (fallback != nullptr && TTF_GlyphIsProvided32(fallback, codepoint_) != 0) {
                face = &m_files.find(system.Key(i))->first;
                found = true;
                break;
            }
        }
        if (!found) {
            // A set, so a letter missing for several fonts counts once. It is recorded even when
            // the system has no fonts, while the warning below needs at least one.
            m_uncovered.insert(codepoint_);
        }
        if (!found && system.Count() != 0 && !m_uncoveredWarned) {
            m_uncoveredWarned = true;
            char code[16];
            std::snprintf(code, sizeof(code), "U+%04X", static_cast<unsigned>(codepoint_));
            LogWarning(std::string("no installed font has ") + code +
                       "; such letters show as boxes");
        }
    }
    // The outcome is kept even when nothing was found, so the search runs once per font and
    // letter.
    faces.emplace(codepoint_, face);
    return *face;
}

}  // namespace engine

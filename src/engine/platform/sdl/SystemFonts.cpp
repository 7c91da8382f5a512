/*
 * Asks fontconfig once, on construction, for the system's sans-serif fonts in order of preference,
 * and keeps those that can be opened by path. Each kept face pairs a key string with a character
 * set that still belongs to fontconfig's result, so Covers needs no font file opened. Objects
 * share a count of live searches, and the last one to go shuts fontconfig down.
 */
#include "engine/platform/sdl/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <vector>

namespace engine {

const char* const SystemFonts::kNoneFound =
    "no system fonts found through fontconfig; letters the game's font lacks show as "
    "boxes (install fonts-noto-core, fonts-droid-fallback and fonts-nanum)";

struct SystemFonts::Found {
    struct Face {
        std::string m_key;
        const FcCharSet* m_charset = nullptr;  // owned by m_set
    };
    FcFontSet* m_set = nullptr;
    std::vector<Face> m_faces;

    ~Found() {
        if (m_set != nullptr) {
            FcFontSetDestroy(m_set);
        }
    }
};

namespace {

// Searches alive; fontconfig is let go with the last of them.
int g_searches = 0;

}  // namespace

SystemFonts::SystemFonts(bool bold_) : m_found(std::make_unique<Found>()) {
    ++g_searches;
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>(bold_ ? "sans-serif:bold" : "sans-serif"));
    FcResult result = FcResultNoMatch;
    if (pattern != nullptr && FcInit() == FcTrue &&
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern) == FcTrue) {
        FcDefaultSubstitute(pattern);
        // FcFalse keeps fonts that add no new characters over earlier ones; the null configuration
        // means the current one.
        m_found->m_set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    }
    if (pattern != nullptr) {
        FcPatternDestroy(pattern);
    }
    for (int i = 0; m_found->m_set != nullptr && i < m_found->m_set->nfont; ++i) {
        FcPattern* font = m_found->m_set->fonts[i];
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        int index = 0;
        FcBool scalable = FcFalse;
        // Skips a font without a path or character set, one marked as not scalable, or one whose
        // path is not absolute. A font that doesn't say whether it scales is kept.
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch ||
            (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) ||
            file[0] != '/') {
            continue;
        }
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        std::string key = reinterpret_cast<const char*>(file);
        if (index != 0) {
            key += '#' + std::to_string(index);
        }
        // The path was copied into key, but charset is borrowed and dies with m_set.
        m_found->m_faces.push_back({std::move(key), charset});
    }
}

SystemFonts::~SystemFonts() {
    // fontconfig keeps its configuration until told to let go; leak checkers count it otherwise.
    m_found.reset();
    if (--g_searches == 0) {
        FcFini();
    }
}

size_t SystemFonts::Count() const {
    return m_found->m_faces.size();
}

const std::string& SystemFonts::Key(size_t index_) const {
    // index_ must be below Count(); neither this nor Covers checks it.
    return m_found->m_faces[index_].m_key;
}

bool SystemFonts::Covers(size_t index_, char32_t codepoint_) const {
    return FcCharSetHasChar(m_found->m_faces[index_].m_charset, codepoint_) == FcTrue;
}

}  // namespace engine

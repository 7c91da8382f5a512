#include <emscripten/emscripten.h>

#include <array>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SystemFonts.h"

// A page sees none of the device's fonts. Letters the game's fonts lack come from the page's
// own fallback fonts (web/fallback_fonts.py writes them beside the page), each fetched the
// first time a letter of its script is drawn: a visit that draws none fetches none.
namespace engine {

// Fetches a file of the page's folder into the game's files; 0 when the page has none.
// Synchronous, so the letter that asked is measured and drawn in the font in the same frame.
// clang-format off
EM_JS(int, FetchPageFile, (const char* name_, const char* path_), {
    const name = UTF8ToString(name_);
    const path = UTF8ToString(path_);
    try {
        const request = new XMLHttpRequest();
        request.open("GET", name, false);
        request.overrideMimeType("text/plain; charset=x-user-defined");
        request.send(null);
        if (request.status !== 200) {
            return 0;
        }
        const text = request.responseText;
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; i++) {
            bytes[i] = text.charCodeAt(i) & 0xff;
        }
        FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
        FS.writeFile(path, bytes);
        return 1;
    } catch (error) {
        return 0;
    }
});
// clang-format on

namespace {

struct Fallback {
    const char* m_name;  // in the page's folder
    std::array<std::pair<char32_t, char32_t>, 4> m_blocks;
    std::string m_path;  // in the game's files
    bool m_tried = false;
    bool m_fetched = false;
};

// The blocks each font was cut to, as web/fallback_fonts.py cuts them.
std::array<Fallback, 3>& Fallbacks() {
    static std::array<Fallback, 3> fallbacks = {{
        {"fonts/fallback-han.ttf", {{{0x4E00, 0x9FFF}, {0x3000, 0x303F}, {0xFF00, 0xFFEF}}}},
        {"fonts/fallback-devanagari.ttf", {{{0x0900, 0x097F}, {0xA8E0, 0xA8FF}}}},
        {"fonts/fallback-arabic.ttf",
         {{{0x0600, 0x06FF}, {0x0750, 0x077F}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}}}},
    }};
    return fallbacks;
}

}  // namespace

const char* const SystemFonts::kNoneFound =
    "the page has no fallback fonts; letters the game's fonts lack show as boxes";

struct SystemFonts::Found {};

// One set of fonts for both weights: the bold text's letters come from the same faces.
SystemFonts::SystemFonts(bool /*bold_*/) {
}

SystemFonts::~SystemFonts() = default;

size_t SystemFonts::Count() const {
    return Fallbacks().size();
}

const std::string& SystemFonts::Key(size_t index_) const {
    Fallback& fallback = Fallbacks()[index_];
    if (fallback.m_path.empty()) {
        fallback.m_path = std::string("/fallback/") + fallback.m_name;
    }
    return fallback.m_path;
}

bool SystemFonts::Covers(size_t index_, char32_t codepoint_) const {
    Fallback& fallback = Fallbacks()[index_];
    bool inside = false;
    for (const auto& [first, last] : fallback.m_blocks) {
        inside = inside || (first != 0 && codepoint_ >= first && codepoint_ <= last);
    }
    if (!inside) {
        return false;
    }
    if (!fallback.m_tried) {
        fallback.m_tried = true;
        fallback.m_fetched = FetchPageFile(fallback.m_name, Key(index_).c_str()) != 0;
        if (!fallback.m_fetched) {
            LogWarning(std::string("the page could not fetch its font ") + fallback.m_name +
                       "; its letters show as boxes");
        }
    }
    return fallback.m_fetched;
}

}  // namespace engine

#include "engine/platform/sdl/SystemFonts.h"

// A page sees none of the device's fonts; its letters are the game's own fonts' alone.
namespace engine {

const char* const SystemFonts::kNoneFound =
    "the page has no system fonts; letters the game's fonts lack show as boxes";

struct SystemFonts::Found {};

SystemFonts::SystemFonts(bool /*bold_*/) {
}

SystemFonts::~SystemFonts() = default;

size_t SystemFonts::Count() const {
    return 0;
}

const std::string& SystemFonts::Key(size_t /*index_*/) const {
    static const std::string none;
    return none;
}

bool SystemFonts::Covers(size_t /*index_*/, char32_t /*codepoint_*/) const {
    return false;
}

}  // namespace engine

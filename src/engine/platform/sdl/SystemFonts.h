#pragma once

// Internal to engine/platform: the fonts a system offers for letters the game's fonts lack.
#include <memory>
#include <string>

namespace engine {

// The system's fonts of one weight, best first, searched when made.
class SystemFonts {
public:
    // Said once, on the first search, when it finds none.
    static const char* const kNoneFound;

    explicit SystemFonts(bool bold_);
    ~SystemFonts();
    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;

    size_t Count() const;
    // Its path, then '#' and its index in a collection when not 0: usable as a font asset.
    const std::string& Key(size_t index_) const;
    bool Covers(size_t index_, char32_t codepoint_) const;

private:
    struct Found;
    std::unique_ptr<Found> m_found;
};

}  // namespace engine

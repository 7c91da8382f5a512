#pragma once

// Internal to engine/platform: right-to-left text in the order it is drawn.
#include <string>

namespace engine {

// The text in the order it is read on screen, left to right: runs of right-to-left letters
// turned round (Arabic ones in their joined presentation forms, mirrored brackets), numbers
// and Latin kept in their order. Text without right-to-left letters comes back as it is.
std::u32string VisualOrder(const std::u32string& text_);

inline bool HasRightToLeft(const std::u32string& text_) {
    for (char32_t cp : text_) {
        if ((cp >= 0x0590 && cp <= 0x08ff) || (cp >= 0xfb1d && cp <= 0xfdff) ||
            (cp >= 0xfe70 && cp <= 0xfeff) || (cp >= 0x10800 && cp <= 0x10fff) ||
            (cp >= 0x1e800 && cp <= 0x1efff)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine

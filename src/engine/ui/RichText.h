#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A stretch of text in one style, once the tags have been read.
struct TextRun {
    std::u32string m_text;
    Color m_color;
    float m_size = 0.0f;
};

// Reads "<color=#RRGGBB[AA]>...</color>" and "<size=N>...</size>"; tags nest, and a closing tag
// restores the outer style. A malformed, unknown or unmatched tag stays in the text literally.
// Neighbouring text of one style comes back as one run; with richText_ false the whole string is
// one literal run. A tag's colour replaces the base colour (alpha included).
std::vector<TextRun> ParseRichText(std::string_view utf8_, Color baseColor_, float baseSize_,
                                   bool richText_ = true);

// The text as a reader sees it: well-formed tags removed, malformed ones kept.
std::string StripRichText(std::string_view utf8_);

// Each maximal ill-formed byte sequence becomes one U+FFFD, so any input decodes.
std::u32string Utf8ToUtf32(std::string_view utf8_);
// Surrogates and values past U+10FFFF become U+FFFD.
std::string Utf32ToUtf8(std::u32string_view utf32_);

// Unicode's default-ignorable code points and the bidi controls (a right-to-left override, a
// zero-width space, a byte-order mark): drawn as nothing or reordering what follows, so a name
// holding them could pose as another.
bool IsHiddenCharacter(char32_t c_);

}  // namespace engine

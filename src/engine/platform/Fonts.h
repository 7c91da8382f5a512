#pragma once

#include <cstddef>
#include <string>

#include "engine/ui/RichTextLayout.h"

namespace engine {

// Metrics of a font under assets/ ("fonts/Quicksand-Medium.ttf"), as the backends draw it.
// Advances are linear in the size, with no kerning, so a laid-out run is exactly as wide as
// it is drawn (but for letters that join or combine, which draw a little narrower). A letter
// the font lacks is measured in the system font that draws it. Needs no display. A missing
// font warns once and gets stand-in metrics (half-em advances) so text still lays out. The
// reference lives for the whole run.
const FontMetrics& GetFontMetrics(const std::string& fontAsset_);

// How many letters measured or drawn so far no font has: each shows as a box.
size_t UncoveredLetterCount();

}  // namespace engine

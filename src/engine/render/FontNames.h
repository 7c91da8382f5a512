#pragma once

namespace engine {

// Fonts shipped under assets/ (Quicksand, OFL): one rounded family in two weights.
constexpr const char* kDefaultFont = "fonts/Quicksand-Medium.ttf";
constexpr const char* kBoldFont = "fonts/Quicksand-Bold.ttf";

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

namespace engine {

// Where art, fonts and data live: $<NAME>_HOME (AppHomeVariable) if set, else found from the
// program's own place: share/<app name> beside an installed bin/, or the assets/ and data/ links
// a build tree keeps beside its programs.
std::string ResourceRoot();
// A file under assets/ ("art/snow.svg" -> ".../assets/art/snow.svg").
std::string AssetPath(std::string_view relative_);
// A file under data/.
std::string DataPath(std::string_view relative_);

}  // namespace engine

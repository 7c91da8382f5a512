#pragma once

// Internal to engine/platform: what Application asks of the system, through SDL.
#include <string>

namespace engine {

// SDL's name for the system it runs on ("Linux", "Android", "iOS", ...).
const char* SystemPlatformName();
// Hands the address to the system's browser; false, with SDL's reason, when it cannot.
bool SystemOpenURL(const std::string& url_, std::string& error_);

}  // namespace engine

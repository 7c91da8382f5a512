#pragma once

// Internal to engine/platform: what Application asks of the system, through SDL.
#include <string>

namespace engine {

// SDL's name for the system it runs on ("Linux", "Android", "iOS", ...).
const char* SystemPlatformName();
// Hands the address to the system's browser; false, with SDL's reason, when it cannot.
bool SystemOpenURL(const std::string& url_, std::string& error_);
// A message window with an OK button, shown until the player closes it; false, with SDL's
// reason, when no window can open.
bool SystemShowMessage(const std::string& title_, const std::string& text_, std::string& error_);
// Puts text_ on the clipboard; false, with SDL's reason, when it cannot.
bool SystemSetClipboard(const std::string& text_, std::string& error_);

}  // namespace engine

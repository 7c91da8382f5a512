#pragma once

#include <string>
#include <string_view>

namespace engine {

// Who the engine runs for, given by the build: the name in log lines and folders
// ("lumenfold"), the name players read ("Lumenfold") and the version ("0.1").
std::string_view AppName();
std::string_view AppTitle();
std::string_view AppVersion();
// The environment variable that points at the resources: the name upper-cased, then _HOME.
const std::string& AppHomeVariable();

}  // namespace engine

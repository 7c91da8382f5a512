#pragma once

#include <string>

namespace app {

struct Options;

// Sets up the online scores: the build's defaults, then the user's scores.toml,
// then the command line. False with a one-line reason when the address or the
// secret is refused (the program then stops with status 2).
bool ConfigureScores(const Options& options_, std::string& error_);

}  // namespace app

#pragma once

namespace app {

// The whole program: options, saved data, scenes and the loop. Returns the exit status.
int Run(int argc_, const char* const* argv_);

}  // namespace app

#pragma once

namespace app {

// "lumenfold 0.1.0 (commit abc123)", for --version.
const char* VersionText();

}  // namespace app

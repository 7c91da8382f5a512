/*
 * Joins two string macros and fixed text into one literal at compile time.
 */
#include "app/Version.h"

#include "lumenfold_version.h"

namespace app {

const char* VersionText() {
    return "lumenfold " LUMENFOLD_VERSION " (commit " LUMENFOLD_COMMIT ")\n";
}

}  // namespace app

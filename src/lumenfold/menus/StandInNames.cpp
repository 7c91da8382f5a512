/*
 * Forwards the lookup to NameManager; name_ stays untouched when it fails.
 */
#include "lumenfold/menus/StandInNames.h"

namespace lf {

bool FirstRegisteredName(std::string& name_) {
    return NameManager::CaribouName(name_);
}

}  // namespace lf

/*
 * Reads the name under key 0 and leaves name_ untouched when there is none.
 */
#include "lumenfold/menus/StandInNames.h"

namespace lf {

bool FirstRegisteredName(std::string& name_) {
    const auto it = NameManager::m_names.find(0);
    if (it == NameManager::m_names.end()) {
        return false;
    }
    name_ = it->second;
    return true;
}

}  // namespace lf

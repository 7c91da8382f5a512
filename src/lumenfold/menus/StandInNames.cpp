#include "lumenfold/menus/StandInNames.h"

namespace lf {

bool FirstRegisteredName(std::string& name_) {
    const auto it = StandInNames::m_names.find(0);
    if (it == StandInNames::m_names.end()) {
        return false;
    }
    name_ = it->second;
    return true;
}

}  // namespace lf

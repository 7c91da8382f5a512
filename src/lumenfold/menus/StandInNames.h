#pragma once

#include <string>

#include "lumenfold/menus/NameManager.h"

namespace lf {

// The name entry's registry (NameManager) under the name the story texts first used for it.
class StandInNames {
public:
    static void AddName(const std::string& name_) { NameManager::AddName(name_); }
    static void ResetStatics() { NameManager::ResetStatics(); }
};

// The caribou's name into name_ (the kept one, else key 0); false while it has none.
bool FirstRegisteredName(std::string& name_);

}  // namespace lf

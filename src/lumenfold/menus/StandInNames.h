#pragma once

#include <string>

#include "lumenfold/scores/NameManager.h"

namespace lf {

// The name entry's registry (NameManager) under the name the story texts first used for it.
class StandInNames {
public:
    static void AddName(const std::string& name_) { NameManager::AddName(name_); }
    static void ResetStatics() { NameManager::ResetStatics(); }
};

// The name under key 0 into name_; false while nobody has registered one.
bool FirstRegisteredName(std::string& name_);

}  // namespace lf

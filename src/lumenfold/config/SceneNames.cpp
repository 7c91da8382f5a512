/*
 * Builds full scene names such as "LF_Scores", from Lumenfold's fixed prefix or from the one
 * currently selected.
 */
#include "lumenfold/config/SceneNames.h"

#include "lumenfold/config/GameSet.h"
#include "lumenfold/config/Globals.h"

namespace lf::SceneNames {

std::string Registered(const char* suffix_) {
    return std::string(GameSet::PrefixFor(VaneyGameTitle::Lumenfold)) + suffix_;
}

std::string Current(const char* suffix_) {
    return Globals::CurrentGame + suffix_;
}

}  // namespace lf::SceneNames

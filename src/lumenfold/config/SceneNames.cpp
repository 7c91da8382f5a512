/*
 * Joins a prefix and a suffix: Registered("Editor") gives "LF_Editor", while Current takes its
 * prefix from Globals::CurrentGame.
 */
#include "lumenfold/config/SceneNames.h"

#include "lumenfold/config/Globals.h"
#include "lumenfold/config/VaneyGameTitle.h"

namespace lf::SceneNames {

std::string Registered(const char* suffix_) {
    return std::string(PrefixFor(VaneyGameTitle::Lumenfold)) + suffix_;
}

std::string Current(const char* suffix_) {
    return Globals::CurrentGame + suffix_;
}

}  // namespace lf::SceneNames

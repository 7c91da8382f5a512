/*
 * Turns relative asset and data names into paths under one resource root. The environment variable
 * wins when set and non-empty; otherwise the program's own location is searched for a folder
 * holding both assets and data. Names are joined as given, without checking that the file exists.
 */
#include "engine/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

bool HoldsResources(const fs::path& folder_) {
    // The error_code overloads make a missing or unreadable folder count as false instead of
    // throwing.
    std::error_code error;
    return fs::is_directory(folder_ / "assets", error) && fs::is_directory(folder_ / "data", error);
}

std::string FindBesideProgram() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path bin = program.parent_path();
        // Installed, then a build tree (programs at its top, tests one folder down).
        for (const fs::path& candidate : {bin / ".." / "share" / AppName(), bin, bin / ".."}) {
            if (HoldsResources(candidate)) {
                return fs::weakly_canonical(candidate, error).string();
            }
        }
    }
    LogWarning("the game's assets and data were not found beside the program; set " +
               AppHomeVariable() + " to the folder that holds assets/ and data/");
    return ".";
}

}  // namespace

std::string ResourceRoot() {
    if (const char* home = std::getenv(AppHomeVariable().c_str());
        home != nullptr && *home != '\0') {
        return home;
    }
    // The search and its warning happen once, while the variable is read again on every call.
    static const std::string found = FindBesideProgram();
    return found;
}

std::string AssetPath(std::string_view relative_) {
    return ResourceRoot() + "/assets/" + std::string(relative_);
}

std::string DataPath(std::string_view relative_) {
    return ResourceRoot() + "/data/" + std::string(relative_);
}

}  // namespace engine

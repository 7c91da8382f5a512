/*
 * Picks a per-user base folder: an absolute path from the environment wins, otherwise a fallback
 * is joined to the home folder; nothing here checks that the folder exists.
 */
#include "engine/platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return ".";
}

}  // namespace

std::string XdgFolder(const char* variable_, const char* fallback_) {
    const char* value = std::getenv(variable_);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    // HOME=/home/u with ".cache" gives "/home/u/.cache".
    return (std::filesystem::path(HomeFolder()) / fallback_).string();
}

}  // namespace engine

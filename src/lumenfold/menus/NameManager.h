#pragma once

#include <map>
#include <string>

#include "lumenfold/config/Progress.h"

namespace lf {

// The names given while the program runs, and the caribou's name kept in the store so that it
// is still the herd's after a restart. Story texts use the kept name, else the one under key 0.
class NameManager {
public:
    // The caribou's name, and whether the player has been offered the naming (named or skipped).
    static constexpr const char* kAskedPref = Progress::kNameAskedKey;

    static inline int m_index = 0;
    static inline std::map<int, std::string> m_names;

    static void AddName(const std::string& name_);
    // Keeps name_ as the caribou's name from now on, over any given before.
    static void KeepName(const std::string& name_);
    // The caribou's name into name_; false while it has none (an empty name counts as none).
    static bool CaribouName(std::string& name_);
    static bool Asked();
    static void MarkAsked();
    static void ResetStatics();
};

}  // namespace lf

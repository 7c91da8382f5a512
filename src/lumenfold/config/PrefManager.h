#pragma once

#include <string>

namespace lf {

// The only way the game reaches the preference store: every key gets the
// current app's prefix, and a missing key reads as 0 or "".
class PrefManager {
public:
    static void SetInt(const std::string& pref_, int value_);
    static void SetString(const std::string& pref_, const std::string& value_);
    static int GetInt(const std::string& pref_);
    static std::string GetString(const std::string& pref_);
    static bool HasKey(const std::string& pref_);
    static void ClearPref(const std::string& pref_);

    static std::string Key(const std::string& pref_);

    // Set while someone else's run plays back: nothing of it may reach the player's store.
    static inline bool HoldWrites = false;
};

}  // namespace lf

/*
 * Stores preferences under keys that begin with the current game's prefix, so games with different
 * prefixes keep separate values. Each call builds its key anew from Globals::CurrentGame, so a
 * value is found only under the prefix it was written with. While HoldWrites is set, writes and
 * deletions are silently dropped, but reads still reach the store.
 */
#include "lumenfold/config/PrefManager.h"

#include "engine/platform/PlayerPrefs.h"
#include "lumenfold/config/Globals.h"

namespace lf {

std::string PrefManager::Key(const std::string& pref_) {
    return Globals::CurrentGame + pref_;
}

void PrefManager::SetInt(const std::string& pref_, int value_) {
    if (HoldWrites) {
        return;
    }
    engine::PlayerPrefs::SetInt(Key(pref_), value_);
}

void PrefManager::SetString(const std::string& pref_, const std::string& value_) {
    if (HoldWrites) {
        return;
    }
    engine::PlayerPrefs::SetString(Key(pref_), value_);
}

int PrefManager::GetInt(const std::string& pref_) {
    return engine::PlayerPrefs::GetInt(Key(pref_), 0);
}

std::string PrefManager::GetString(const std::string& pref_) {
    return engine::PlayerPrefs::GetString(Key(pref_), "");
}

bool PrefManager::HasKey(const std::string& pref_) {
    return engine::PlayerPrefs::HasKey(Key(pref_));
}

void PrefManager::ClearPref(const std::string& pref_) {
    if (HoldWrites) {
        return;
    }
    engine::PlayerPrefs::DeleteKey(Key(pref_));
}

}  // namespace lf

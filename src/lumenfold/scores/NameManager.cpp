/*
 * Numbers the names of a run in the order they are given, and keeps one name and the asked mark in
 * the preferences.
 */
#include "lumenfold/scores/NameManager.h"

#include "lumenfold/config/PrefManager.h"

namespace lf {

void NameManager::AddName(const std::string& name_) {
    m_names[m_index] = name_;
    ++m_index;
}

void NameManager::KeepName(const std::string& name_) {
    PrefManager::SetString(kNamePref, name_);
    MarkAsked();
}

// The kept name wins over the run's name at key 0. With neither, name_ stays untouched.
bool NameManager::CaribouName(std::string& name_) {
    std::string kept = PrefManager::GetString(kNamePref);
    if (kept.empty()) {
        const auto it = m_names.find(0);
        kept = it != m_names.end() ? it->second : std::string();
    }
    if (kept.empty()) {
        return false;
    }
    name_ = std::move(kept);
    return true;
}

bool NameManager::Asked() {
    return PrefManager::GetInt(kAskedPref) == 1;
}

void NameManager::MarkAsked() {
    PrefManager::SetInt(kAskedPref, 1);
}

// Leaves the preferences alone, so the kept name and the asked mark outlast it.
void NameManager::ResetStatics() {
    m_index = 0;
    m_names.clear();
}

}  // namespace lf

/*
 * Works with two sources for one name: the kept name in Progress, which ResetStatics leaves alone,
 * and a map of names given this run, filled at a running index.
 */
#include "lumenfold/menus/NameManager.h"

#include "lumenfold/config/Progress.h"

namespace lf {

void NameManager::AddName(const std::string& name_) {
    m_names[m_index] = name_;
    ++m_index;
}

void NameManager::KeepName(const std::string& name_) {
    Progress::SetCaribouName(name_);
    MarkAsked();
}

bool NameManager::CaribouName(std::string& name_) {
    std::string kept = Progress::CaribouName();
    if (kept.empty()) {
        // find, not operator[], so that a lookup leaves no empty entry under key 0.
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
    return Progress::NameAsked();
}

void NameManager::MarkAsked() {
    Progress::MarkNameAsked();
}

void NameManager::ResetStatics() {
    m_index = 0;
    m_names.clear();
}

}  // namespace lf

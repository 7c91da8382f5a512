/*
 * Gates buttons and objects on saved integer keys. CheckUnlocked::Check reads the key and brings
 * m_unlocked and the button into line with it, and ForceUnlock writes the key before running the
 * same check. DM_CheckUnlocked switches lists of objects instead.
 */
#include "lumenfold/config/CheckUnlocked.h"

#include "engine/ui/Button.h"
#include "lumenfold/config/PrefManager.h"

namespace lf {
namespace {

void SetAll(const std::vector<engine::Handle<engine::GameObject>>& objects_, bool active_) {
    for (const auto& handle : objects_) {
        if (engine::GameObject* o = handle.Get()) {
            o->SetActive(active_);
        }
    }
}

}  // namespace

void CheckUnlocked::Awake() {
    if (m_checkOnStart && m_unlocked) {
        PrefManager::SetInt(m_pref, 1);
    }
}

void CheckUnlocked::Check() {
    if (m_button.Get() == nullptr) {
        m_button = GetGameObject().GetComponent<engine::Button>();
    }
    engine::Button* button = m_button.Get();
    // Any non-zero value unlocks here, while DM_CheckUnlocked accepts only 1.
    if (PrefManager::GetInt(m_pref) != 0) {
        m_unlocked = true;
        if (button != nullptr) {
            button->SetInteractable(true);
        }
        return;
    }
    m_unlocked = false;
    if (button != nullptr) {
        button->SetInteractable(false);
    } else {
        // A check with nothing to lock marks the key, so the next check finds it set.
        PrefManager::SetInt(m_pref, 1);
    }
}

void CheckUnlocked::ForceUnlock() {
    PrefManager::SetInt(m_pref, 1);
    Check();
}

void DM_CheckUnlocked::Check() {
    if (PrefManager::GetInt(m_pref) == 1) {
        SetAll(m_turnOnIfFound, true);
        SetAll(m_turnOffIfFound, false);
        return;
    }
    SetAll(m_turnOnIfFound, false);
    SetAll(m_turnOffIfFound, true);
    // The NotFound lists run last, so an object also in a Found list ends up as they say. A found
    // key leaves them untouched.
    SetAll(m_turnOnIfNotFound, true);
    SetAll(m_turnOffIfNotFound, false);
}

}  // namespace lf

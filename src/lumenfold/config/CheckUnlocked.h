#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "lumenfold/config/SavedStateView.h"

namespace engine {
class Button;
}

namespace lf {

// Binds the button on its object to a preference key: usable only while the key is set.
class CheckUnlocked : public engine::Component {
public:
    bool m_checkOnStart = false;
    bool m_unlocked = false;
    std::string m_pref;

    // With m_checkOnStart and m_unlocked set in the scene, the key is written unlocked.
    void Awake() override;

    void Check();
    bool IsUnlocked() const { return m_unlocked; }
    void SetPref(const std::string& pref_) { m_pref = pref_; }
    void ForceUnlock();

private:
    engine::Handle<engine::Button> m_button;
};

// Shows and hides sets of objects by whether a key holds exactly 1.
class DM_CheckUnlocked : public SavedStateView {
public:
    std::string m_pref;
    std::vector<engine::Handle<engine::GameObject>> m_turnOnIfFound;
    std::vector<engine::Handle<engine::GameObject>> m_turnOffIfFound;
    std::vector<engine::Handle<engine::GameObject>> m_turnOnIfNotFound;
    std::vector<engine::Handle<engine::GameObject>> m_turnOffIfNotFound;

    void OnEnable() override { Check(); }
    void OnDataCleared() override { Check(); }
    void Check();
};

}  // namespace lf

/*
 * Holds the one editor session that outlives scene changes, and moves between editing and trying
 * out. StartTrial checks the level, begins a trial in the preference store, puts the edited level
 * in place of a story level and enters the game scene; EndTrial takes this back.
 */
#include "lumenfold/edit/EditSession.h"

#include "engine/platform/PlayerPrefs.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/SceneNames.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelDriver.h"

namespace lf {

namespace {
std::unique_ptr<EditSession>& Held() {
    static std::unique_ptr<EditSession> session;
    return session;
}
}  // namespace

EditSession& EditSession::Instance() {
    std::unique_ptr<EditSession>& held = Held();
    if (!held) {
        held = std::make_unique<EditSession>();
    }
    return *held;
}

void EditSession::ResetStatics() {
    Held().reset();
    LevelManager::ReturnScene.clear();
}

void EditSession::Change(const EditedLevel& changed_) {
    // An edit that changes nothing adds no undo step and leaves the redo steps alone.
    if (changed_ == m_level) {
        return;
    }
    m_history.Record(m_level);
    m_level = changed_;
}

int EditSession::Par() const {
    LaunchRecord record;
    std::string error;
    // A missing, outdated or unreadable proof gives 0.
    if (!Proven() || !ParseRecord(m_proof, record, error)) {
        return 0;
    }
    return static_cast<int>(record.m_launches.size());
}

bool EditSession::StartTrial(Trial trial_) {
    const std::string code = m_level.Code();
    if (code.empty() || trial_ == Trial::None) {
        return false;
    }
    LaunchRecord record;
    std::string error;
    // Checked before anything is started, so returning false leaves nothing to take back.
    if (trial_ == Trial::Watch && (!Proven() || !ParseRecord(m_proof, record, error))) {
        return false;
    }
    m_trial = trial_;
    m_source.reset();
    // Whatever the try-out pays or unlocks is forgotten on the way back.
    engine::PlayerPrefs::BeginTrial();
    const SharedLevel shared = m_level.Shared();
    LevelData::PlayInstead(shared.m_look, shared.m_level);
    Globals::CurrentLevel = shared.m_look;
    LevelManager::ReturnScene = SceneNames::Current(SceneNames::kEditor);
    LevelManager::EnterGameScene();
    return true;
}

LaunchSource* EditSession::NewTrialSource() {
    m_source.reset();
    LaunchRecord record;
    std::string error;
    // Parsed anew on each call, so a retry begins at the first launch. The source from the call
    // before is already destroyed, so its pointer must not be kept.
    if (m_trial == Trial::Watch && ParseRecord(m_proof, record, error)) {
        m_source = std::make_unique<ReplaySource>(record.m_launches);
    }
    return m_source.get();
}

void EditSession::EndTrial() {
    // Makes a call without an active trial harmless to the store.
    if (m_trial == Trial::None) {
        return;
    }
    m_trial = Trial::None;
    m_source.reset();
    LevelManager::ReturnScene.clear();
    LevelData::PlayInstead(m_level.m_look, std::nullopt);
    engine::PlayerPrefs::EndTrial();
}

}  // namespace lf

#include "lumenfold/session/ClearData.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/menus/HowToPlay.h"
#include "lumenfold/menus/NameManager.h"
#include "lumenfold/scores/HighScoreManager.h"

namespace lf {

void ClearData::Awake() {
    StartingPrefs();
    if (m_openCredits) {
        if (engine::GameObject* credits = m_credits.Get()) {
            credits->SetActive(true);
        }
        m_openCredits = false;
    }
}

void ClearData::StartingPrefs() {
    HowToPlay::StartingHowToPlays();
    if (HowToPlay::Instance != nullptr) {
        HowToPlay::Instance->Reset();
    }
}

void ClearData::ClearAllData() {
    // The store is shared with the maker's other apps on the device; a reset clears them too.
    engine::PlayerPrefs::DeleteAll();
    // The caribou goes back to the story's own name, this run too.
    NameManager::ResetStatics();
    if (auto* scores = engine::Runtime::Instance->FindObjectOfType<HighScoreManager>()) {
        scores->ResetLocalScores();
    }
    StartingPrefs();
    Defaults();
    for (SavedStateView* view : engine::Runtime::Instance->FindObjectsOfType<SavedStateView>()) {
        view->OnDataCleared();
    }
}

void LF_ClearData::Defaults() {
    Progress::SetEndlessRecord(Globals::StartYear, 0);
    Progress::UnlockLevel(1);
}

}  // namespace lf

/*
 * Puts the names, the name entry's origin and the score set-up back to their starting values.
 */
#include "lumenfold/scores/ScoreStatics.h"

#include "lumenfold/menus/NameManager.h"
#include "lumenfold/scores/HSController.h"
#include "lumenfold/scores/NameEntry.h"
#include "lumenfold/scores/ScoreSettings.h"

namespace lf {

void ResetScoreStatics() {
    NameManager::ResetStatics();
    NameEntry::OpenedFrom = NameEntry::From::Title;
    HSController::ResetStatics();
    // Taken from a default-built ScoreSettings, so a changed default is followed here.
    ScoreSettings::Game = ScoreSettings().m_game;
}

}  // namespace lf

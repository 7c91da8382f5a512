/*
 * Forwards the call to the shared HighScoreManager, doing nothing while there is none.
 */
#include "lumenfold/scores/HighScoreButton.h"

#include "lumenfold/scores/HighScoreManager.h"

namespace lf {

void HighScoreButton::OpenTable() {
    if (HighScoreManager::Instance != nullptr) {
        HighScoreManager::Instance->OpenTable();
    }
}

}  // namespace lf

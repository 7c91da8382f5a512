/*
 * Returns the play rules' static pointers, hooks, fast-forward state and substituted level to
 * their empty state, so none carries over.
 */
#include "lumenfold/play/PlayStatics.h"

#include "lumenfold/play/FastForward.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/play/MenuHooks.h"
#include "lumenfold/play/PlaySound.h"
#include "lumenfold/play/ScienceBlock.h"

namespace lf {

void ResetPlayStatics() {
    GameManager::Instance = nullptr;
    MenuHooks::Reset();
    ScienceBlock::Found = nullptr;
    FieldSounds::Caption = nullptr;
    FastForward::Control.Reset();
    FastForward::On = false;
    // With no level given, the 0 selects nothing.
    LevelData::PlayInstead(0, std::nullopt);
}

}  // namespace lf

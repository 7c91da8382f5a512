#include "lumenfold/play/PlayStatics.h"

#include "lumenfold/menus/HowToPlay.h"
#include "lumenfold/play/FastForward.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/shop/ScienceManager.h"

namespace lf {

void ResetPlayStatics() {
    GameManager::Instance = nullptr;
    HowToPlay::Instance = nullptr;
    HowToPlay::LastPage = 0;
    ScienceManager::Instance = nullptr;
    FastForward::Control.Reset();
    FastForward::On = false;
}

}  // namespace lf

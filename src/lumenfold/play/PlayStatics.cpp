#include "lumenfold/play/PlayStatics.h"

#include "lumenfold/play/FastForward.h"
#include "lumenfold/play/GameManager.h"

namespace lf {

void ResetPlayStatics() {
    GameManager::Instance = nullptr;
    FastForward::Control.Reset();
    FastForward::On = false;
}

}  // namespace lf

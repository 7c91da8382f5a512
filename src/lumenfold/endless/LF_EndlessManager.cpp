#include "lumenfold/endless/LF_EndlessManager.h"

#include "lumenfold/config/Globals.h"

namespace lf {

void LF_EndlessManager::Awake() {
    Globals::CurrentLevel = 0;
}

// Plain snow until the seasons' odds arrive.
int LF_EndlessManager::RandomBlock() {
    return 0;
}

}  // namespace lf

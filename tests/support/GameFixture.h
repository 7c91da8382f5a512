#pragma once

#include "lumenfold/session/GameStatics.h"
#include "support/EngineFixture.h"

namespace testsupport {

// Every test of the game's binary starts and ends with the game's statics reset too.
inline const bool kGameStaticsReset = (ExtraStaticResets().push_back(&lf::ResetGameStatics), true);

}  // namespace testsupport

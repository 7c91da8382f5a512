#pragma once

namespace lf {

// Puts the statics of level play (and its stand-in partners) back to a fresh start.
void ResetPlayStatics();

}  // namespace lf

#pragma once

namespace lf {

// Puts every static of the game back to a fresh start (tests call it between cases).
void ResetGameStatics();

}  // namespace lf

#pragma once

namespace engine {

// Puts every static of the engine back to a fresh start (tests call it between cases).
void ResetEngineStatics();

}  // namespace engine

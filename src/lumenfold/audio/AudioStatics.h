#pragma once

namespace lf {

// Forgets the music and sound managers (tests call it between cases).
void ResetAudioStatics();

}  // namespace lf

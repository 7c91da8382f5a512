#include "lumenfold/config/Globals.h"

#include "engine/core/Screen.h"

namespace lf {

float Globals::BottomEdge() {
    if (!s_bottomEdgeTaken) {
        s_bottomEdgeTaken = true;
        // Whole pixels, as the board was laid out and its replays recorded.
        // NOLINTNEXTLINE(bugprone-integer-division)
        s_bottomEdge = static_cast<float>(engine::Screen::Height() / 8);
    }
    return s_bottomEdge;
}

void Globals::ResetStatics() {
    CurrentGame.clear();
    CurrentLevel = 0;
    CurrentScore = 0;
    StartingHowToPlays = 0;
    s_bottomEdgeTaken = false;
    s_bottomEdge = 0.0f;
}

}  // namespace lf

#pragma once

namespace engine {
class Runtime;
}
namespace lf {
class LF_GameCanvas;
class LevelEndFlow;
}  // namespace lf

namespace scenes {

// Dresses the level's canvas (made with the play parts) as the play screen's overlay:
// the move and grass rows, the weather counter, pause and science buttons, the pause panel and
// the end screens, wired into its LF_GameCanvas and the level's LevelEndFlow. Call after the
// play parts are built.
void AddGameHud(engine::Runtime& runtime_, lf::LF_GameCanvas& game_, lf::LevelEndFlow& end_);

}  // namespace scenes

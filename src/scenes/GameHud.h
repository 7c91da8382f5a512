#pragma once

namespace engine {
class Runtime;
}
namespace lf {
class HudView;
class LevelEndFlow;
}  // namespace lf

namespace scenes {

// Dresses the level's canvas (made with the play parts) as the play screen's overlay:
// the move and grass rows, the weather counter, pause and science buttons, the pause panel and
// the end screens, wired into its HudView and the level's LevelEndFlow. Call after the
// play parts are built.
void AddGameHud(engine::Runtime& runtime_, lf::HudView& game_, lf::LevelEndFlow& end_);

}  // namespace scenes

#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

struct PlayParts;
}  // namespace scenes

namespace engine {
class GameObject;
struct Vec2;
}  // namespace engine
namespace lf {
class LevelSelect;
}

namespace scenes {

// The level editor: the board with its palette and steppers, the rules' verdict, the code,
// the proof, and the player's kept levels.
void BuildEditorScene(engine::Runtime& runtime_);

// A level scene built while the editor tries its level out: straight into play (or the
// proof's launches), and the ways out of it lead back to the editor.
void AddEditorTrial(engine::Runtime& runtime_, const PlayParts& play_);

// The level list's way into the editor, as its last row at y_ in content_: there once the
// third level is won, and only in the story list.
void AddMakeEntry(engine::Runtime& runtime_, engine::GameObject& content_, lf::LevelSelect& select_,
                  float y_, engine::Vec2 size_, float step_);

}  // namespace scenes

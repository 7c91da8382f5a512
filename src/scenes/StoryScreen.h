#pragma once

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace lf {
class GameManager;
class LF_StoryCanvas;
class StoryManager;
}  // namespace lf

namespace scenes {

// A StoryManager carrying the chapters of data/story.toml, for every scene that shows a
// chapter title or passage (the level select labels, the chapter screen); on host_ when given,
// else on an object of its own.
lf::StoryManager& AddStoryManager(engine::Runtime& runtime_, engine::GameObject* host_ = nullptr);

// The chapter screen of the game scene, over the level's art: "Chapter N:" and the title, the
// passage typed out, and a continue control once it is shown whole. A tap anywhere, Return or
// gamepad A finishes the passage, then continues: the screen goes and the game manager's
// how-to-play check starts the level. Its back button (Escape, gamepad B or Back) returns to
// the level list. Becomes the manager's m_storyCanvas, and carries the
// scene's StoryManager.
lf::LF_StoryCanvas& AddStoryScreen(engine::Runtime& runtime_, lf::GameManager& manager_);

}  // namespace scenes

#pragma once

namespace engine {
class Runtime;
}

namespace lf {
class GameSet;
}

namespace scenes {

// What every scene starts with: the app selection first of all, so that it
// wakes before any other object of the scene reads the preference store;
// then the settings menu, the score manager and the links panel it keeps.
lf::GameSet& AddSceneBasics(engine::Runtime& runtime_, int startingHowToPlays_, bool withHighScores_);

}  // namespace scenes

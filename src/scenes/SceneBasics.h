#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class GameObject;
class Runtime;
class SpriteRenderer;
}  // namespace engine

namespace lf {
class GameSet;
}

namespace scenes {

// What every scene starts with: the app selection first of all, so that it
// wakes before any other object of the scene reads the preference store;
// then the settings menu, the score manager and the links panel it keeps.
lf::GameSet& AddSceneBasics(engine::Runtime& runtime_, int startingHowToPlays_,
                            bool withHighScores_);

// The music and sound managers with the game's clips; the first scene's pair
// survives every load, and this scene's music track number is asked for.
void AddAudioManagers(engine::Runtime& runtime_, int musicTrack_);

// A world sprite of an SVG under assets/, size_ in world units, drawn by order_.
engine::SpriteRenderer& AddSprite(engine::GameObject& object_, const std::string& art_,
                                  engine::Vec2 size_, int order_,
                                  engine::Vec2 pivot_ = {0.5f, 0.5f});

// A round button that mutes the music (music_) or the sound effects, showing
// which with its icon.
void AddMuteButton(engine::Runtime& runtime_, engine::GameObject& parent_, bool music_,
                   engine::Vec2 anchor_, engine::Vec2 position_, float size_);

}  // namespace scenes

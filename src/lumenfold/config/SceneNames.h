#pragma once

#include <string>

// Scene names are a game's prefix followed by one of these.
namespace lf::SceneNames {

inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kGameScene = "GameScene";
inline constexpr const char* kEndless = "Endless";
inline constexpr const char* kScores = "Scores";
inline constexpr const char* kNameEntry = "NameEntry";
inline constexpr const char* kEditor = "Editor";

// The name this game registers a scene under, before any scene has chosen the game.
std::string Registered(const char* suffix_);
// The name scene navigation loads: the chosen game's prefix and the suffix.
std::string Current(const char* suffix_);

}  // namespace lf::SceneNames

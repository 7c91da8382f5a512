#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class GameObject;
class Runtime;
class SpriteRenderer;
}  // namespace engine

namespace lf {
class CaribouAimer;
class FieldEdges;
class HudView;
class GameManager;
class LaunchArea;
class LevelEndFlow;
}  // namespace lf

namespace scenes {

struct LevelSceneOptions {
    // The play parts alone (camera, walls, manager, aimer, launch area, canvas, tint): no art,
    // sound, HUD or menus. For tests of the play rules.
    bool m_bare = false;
};

// The play parts a level or endless scene is built around, as the builder made them.
struct PlayParts {
    lf::GameManager* m_manager = nullptr;
    lf::HudView* m_canvas = nullptr;
    lf::LevelEndFlow* m_levelEnd = nullptr;
    lf::CaribouAimer* m_aimer = nullptr;
    lf::LaunchArea* m_launchArea = nullptr;
    engine::Camera* m_camera = nullptr;
};

// The level scene: the board of Globals::CurrentLevel with its art, sounds and HUD, the
// article display and the chapter screen.
PlayParts BuildLevelScene(engine::Runtime& runtime_, const LevelSceneOptions& options_ = {});

// What the level and endless scenes share: the scene basics, music track musicTrack_, the
// board's dressed templates, the aimer's art, the HUD and the how-to-play panel. Their own art
// and screens come after.
PlayParts BuildLevelField(engine::Runtime& runtime_, int musicTrack_);

// The two picture layers behind and in front of the board, refitted when the view changes, and
// the frosted faces of the side walls between them.
struct FieldArt {
    engine::GameObject* m_holder = nullptr;
    engine::SpriteRenderer* m_background = nullptr;
    engine::SpriteRenderer* m_foreground = nullptr;
    engine::Vec2 m_backSize;  // world units, as made
    engine::Vec2 m_frontSize;
    lf::FieldEdges* m_edges = nullptr;
};
FieldArt AddFieldArt(engine::Runtime& runtime_, const PlayParts& play_);
// Places character_ watching from the top right, with the sprite svg_, kept there on refits.
void AddFieldCharacter(const FieldArt& art_, engine::GameObject& character_,
                       const std::string& svg_);

}  // namespace scenes

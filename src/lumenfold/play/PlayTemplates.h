#pragma once

#include <functional>
#include <string>

#include "engine/core/Template.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace lf {

class LF_GameManager;

// Adds art (sprites, particles) to a template's object after its play parts are built.
using Decorate = std::function<void(engine::GameObject&)>;

// The play objects' templates: components, colliders, bodies and tuning, no art.
namespace PlayTemplates {
// decorateEffect_ dresses the bursts these objects leave behind.
engine::Template Ball(const Decorate& decorate_ = {}, const Decorate& decorateEffect_ = {});
engine::Template Brick(const Decorate& decorate_ = {}, const Decorate& decorateEffect_ = {});
engine::Template Grass(const Decorate& decorate_ = {}, const Decorate& decorateEffect_ = {});
engine::Template DeadZone(const Decorate& decorate_ = {});
// A one-shot effect that removes itself after a while unless its decoration says otherwise.
engine::Template Effect(const std::string& name_, const Decorate& decorate_ = {});
}  // namespace PlayTemplates

struct PlaySceneOptions {
    float m_orthographicSize = 0.0f;  // 0: fit the board's width to the screen
    Decorate m_decorateBall;
    Decorate m_decorateBrick;
    Decorate m_decorateGrass;
    Decorate m_decorateDeadZone;
    Decorate m_decorateEffect;
};

// The headless level scene: camera with walls, manager, aimer, launch area, HUD and tint.
// Call inside a scene build (or before the first tick); returns the manager.
LF_GameManager& BuildPlayScene(engine::Runtime& runtime_, const PlaySceneOptions& options_ = {});

}  // namespace lf

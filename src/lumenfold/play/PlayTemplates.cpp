/*
 * Describes the level's play objects as templates and wires a scene around them. A template is a
 * name plus a builder that adds the object's parts to a fresh root and runs the decoration last.
 * BuildPlayScene sets up the camera first, because the view size places the launch point, then the
 * canvas with its launch area, the aimer and the manager. The caribou, blocks, grass and dead zone
 * are not built here: the manager receives their templates, along with the spacing and layer
 * masks.
 */
#include "lumenfold/play/PlayTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "lumenfold/effects/AspectTable.h"
#include "lumenfold/effects/LF_AspectZoom.h"
#include "lumenfold/effects/LF_Fade.h"
#include "lumenfold/play/Ball.h"
#include "lumenfold/play/BallAimer.h"
#include "lumenfold/play/Brick.h"
#include "lumenfold/play/CollisionEdges.h"
#include "lumenfold/play/FieldMarkers.h"
#include "lumenfold/play/FieldRefit.h"
#include "lumenfold/play/Grass.h"
#include "lumenfold/play/LF_GameCanvas.h"
#include "lumenfold/play/LF_GameManager.h"
#include "lumenfold/play/LF_StartGame.h"
#include "lumenfold/play/PlayTuning.h"
#include "lumenfold/play/Raycaster.h"

namespace lf {

namespace T = PlayTuning;

namespace PlayTemplates {

namespace {
// Decorations default to an empty std::function, and calling an empty one throws, hence the test.
void Finish(engine::GameObject& object_, const Decorate& decorate_) {
    if (decorate_) {
        decorate_(object_);
    }
}
}  // namespace

engine::Template Effect(const std::string& name_, const Decorate& decorate_) {
    // The decoration is captured by value, since the builder runs long after this call has
    // returned.
    return {name_, [decorate_](engine::GameObject& root_) {
                // The removal is booked before the decoration runs, so a decoration always meets
                // an object whose lifetime is already set. Runtime::Instance must be live when a
                // copy is built, not when the template is made.
                engine::Runtime::Instance->Destroy(root_, T::kEffectLifetime);
                Finish(root_, decorate_);
            }};
}

engine::Template Ball(const Decorate& decorate_, const Decorate& decorateEffect_) {
    // The burst template is made once and copied into the builder, so every caribou carries the
    // same one.
    const engine::Template hoof = Effect("Hoof", decorateEffect_);
    return {"Caribou", [decorate_, hoof](engine::GameObject& root_) {
                root_.SetLayer(T::kBallLayer);
                // The box below gets no size of its own; this scale gives it its side of 1.5
                // units.
                root_.GetTransform().SetLocalScale({T::kBallScale, T::kBallScale, T::kBallScale});
                auto* body = root_.AddComponent<engine::Rigidbody2D>();
                // Waits in place until launched; straight flight, no spin, no drag.
                body->SetBodyType(engine::BodyType2D::Kinematic);
                // The launch speed depends on this mass: 1680 N on 1 kg for a 1/60 s step gives 28
                // units/s, while 2 kg would give 14.
                body->SetMass(T::kBallMass);
                body->SetGravityScale(0.0f);
                body->SetFreezeRotation(true);
                auto* box = root_.AddComponent<engine::BoxCollider2D>();
                // Fully elastic, so the solver reflects and the bounce rule only evens the speed.
                box->SetBounciness(1.0f);
                // Friction would slow the motion along a surface and so bend the angle of the
                // bounce.
                box->SetFriction(0.0f);
                // The lf:: is needed: inside PlayTemplates, plain Ball names the template
                // function, not the component. Brick and Grass are qualified for the same reason.
                auto* ball = root_.AddComponent<lf::Ball>();
                ball->m_hoofParticle = hoof;
                Finish(root_, decorate_);
            }};
}

engine::Template Brick(const Decorate& decorate_, const Decorate& decorateEffect_) {
    const engine::Template snow = Effect("SnowBurst", decorateEffect_);
    const engine::Template ice = Effect("IceBurst", decorateEffect_);
    const engine::Template slush = Effect("SlushBurst", decorateEffect_);
    return {"Brick", [decorate_, snow, ice, slush](engine::GameObject& root_) {
                // In a cell of 3.3 by 1.4 this leaves gaps of 0.1 between columns and 0.04 between
                // rows.
                root_.AddComponent<engine::BoxCollider2D>()->SetSize(T::kBrickSize);
                root_.AddComponent<Raycaster>();
                auto* brick = root_.AddComponent<lf::Brick>();
                // Bits 0 and 4, so 1 | 16 = 17. Grass is on layer 8, bit 256, and therefore never
                // counts as support.
                brick->m_brickMask = T::kFallSupportMask;
                brick->m_snowParticle = snow;
                brick->m_iceParticle = ice;
                brick->m_slushParticle = slush;
                Finish(root_, decorate_);
            }};
}

engine::Template Grass(const Decorate& decorate_, const Decorate& decorateEffect_) {
    const engine::Template crumbs = Effect("GrassBurst", decorateEffect_);
    return {"Grass", [decorate_, crumbs](engine::GameObject& root_) {
                root_.SetLayer(T::kGrassLayer);
                auto* box = root_.AddComponent<engine::BoxCollider2D>();
                box->SetSize(T::kGrassSize);
                // A trigger reports contact without pushing back, so the caribou is not bounced by
                // grass. The separate layer keeps grass out of the block masks, which matters
                // because the weather probes hit triggers too.
                box->SetIsTrigger(true);
                root_.AddComponent<Raycaster>();
                root_.AddComponent<lf::Grass>()->m_grassParticle = crumbs;
                Finish(root_, decorate_);
            }};
}

engine::Template DeadZone(const Decorate& decorate_) {
    return {"DeadZone", [decorate_](engine::GameObject& root_) {
                root_.SetLayer(T::kDeadZoneLayer);
                auto* box = root_.AddComponent<engine::BoxCollider2D>();
                box->SetSize(T::kDeadZoneSize);
                // Also a trigger: objects must be able to enter the zone rather than land on it.
                box->SetIsTrigger(true);
                root_.AddComponent<Deadzone>();
                Finish(root_, decorate_);
            }};
}

}  // namespace PlayTemplates

// The runtime creates and keeps every object made here, including the returned manager, so the
// caller must not delete it.
LF_GameManager& BuildPlayScene(engine::Runtime& runtime_, const PlaySceneOptions& options_) {
    // A template, so the fit and the walls see every field set before they wake.
    const float fixedSize = options_.m_orthographicSize;
    engine::GameObject& cameraObject =
        runtime_.Instantiate({"Main Camera", [fixedSize](engine::GameObject& root_) {
                                  auto* camera = root_.AddComponent<engine::Camera>();
                                  auto* edges = root_.AddComponent<CollisionEdges>();
                                  edges->colThickness = T::kWallThickness;
                                  edges->m_bottom = true;
                                  // A positive size is taken as given and the walls are built at
                                  // once; zero or less leaves both to the zoom component.
                                  if (fixedSize > 0.0f) {
                                      camera->m_orthographicSize = fixedSize;
                                      edges->CreateEdges();
                                  } else {
                                      // Fits the camera to the screen's shape, then builds the
                                      // walls.
                                      root_.AddComponent<LF_AspectZoom>()->m_sizes =
                                          LevelAspectTable();
                                  }
                              }});
    auto* camera = cameraObject.GetComponent<engine::Camera>();
    if (fixedSize <= 0.0f) {
        // Inside a scene build the fit wakes after this function; the board's places need it now.
        camera->m_orthographicSize =
            AspectZoom::SizeFor(LevelAspectTable(), camera->Aspect(), kLevelFitWidth,
                                kLevelFitHeight, camera->m_orthographicSize);
    }
    // Read only now, when both paths have settled the size; an earlier read would place the launch
    // point for the wrong view.
    const float ortho = camera->m_orthographicSize;

    AddWeatherTint(runtime_);

    engine::GameObject& canvasObject = runtime_.CreateObject("GameCanvas");
    auto* canvas = canvasObject.AddComponent<LF_GameCanvas>();
    engine::GameObject& startArea = runtime_.CreateObject("StartArea");
    startArea.GetTransform().SetParent(&canvasObject.GetTransform());
    startArea.AddComponent<LF_StartGame>();
    canvas->m_startArea = &startArea;

    // The orthographic size is half the view's height, so for a camera at y = 0 it is also the top
    // edge: a size of 20 puts the start at y = 14.
    const engine::Vec2 ballStart{0.0f, ortho - T::kBallStartBelowTop};
    engine::GameObject& aimerObject = runtime_.CreateObject("Aimer");
    aimerObject.GetTransform().SetPosition({ballStart.x, ballStart.y, 0.0f});
    engine::GameObject& tip = runtime_.CreateObject("Tip");
    tip.GetTransform().SetParent(&aimerObject.GetTransform());
    // Measured from the aimer, hence set after the parenting. With the aimer at y = 14 the tip
    // rests at y = 10, and it swings around the start as the aimer turns.
    tip.GetTransform().SetLocalPosition({T::kAimerTipOffset.x, T::kAimerTipOffset.y, 0.0f});
    auto* aimer = aimerObject.AddComponent<BallAimer>();
    aimer->m_tip = &tip;
    // After the camera fit, which it asks for the table and fit sizes.
    cameraObject.AddComponent<FieldRefit>()->m_aimer = &aimerObject;

    engine::GameObject& managerObject = runtime_.CreateObject("GameManager");
    auto* manager = managerObject.AddComponent<LF_GameManager>();
    manager->m_spacingX = T::kSpacingX;
    manager->m_spacingY = T::kSpacingY;
    // The first column's centre, at -11.55; seven steps of 3.3 further, the eighth is at 11.55, so
    // the board is centred.
    manager->m_brickStart = {T::kBrickStartX, 0.0f};
    // The same point as the aimer's position; the two must agree, or the aim would turn about a
    // spot where no caribou waits.
    manager->m_ballStart = ballStart;
    manager->m_ball = PlayTemplates::Ball(options_.m_decorateBall, options_.m_decorateEffect);
    manager->m_brick = PlayTemplates::Brick(options_.m_decorateBrick, options_.m_decorateEffect);
    manager->m_grass = PlayTemplates::Grass(options_.m_decorateGrass, options_.m_decorateEffect);
    manager->m_deadZone = PlayTemplates::DeadZone(options_.m_decorateDeadZone);
    // One decoration serves bursts and weather alike. It is handed only the object, so the
    // template's name is what sets "Rain" apart from "Slush".
    manager->m_rainParticles = PlayTemplates::Effect("Rain", options_.m_decorateEffect);
    manager->m_slushParticles = PlayTemplates::Effect("Slush", options_.m_decorateEffect);
    manager->m_avalancheParticles = PlayTemplates::Effect("Avalanche", options_.m_decorateEffect);
    manager->m_heavySnowParticles = PlayTemplates::Effect("HeavySnow", options_.m_decorateEffect);
    // These are bit masks, not layer numbers: stone's layer 4 becomes 1 << 4 = 16.
    manager->m_brickMask = T::kBrickMask;
    manager->m_stoneMask = T::kStoneMask;
    manager->m_brickAndStoneMask = T::kBrickAndStoneMask;
    return *manager;
}

}  // namespace lf

#include "scenes/LevelScene.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/effects/AspectTable.h"
#include "lumenfold/effects/FieldEdges.h"
#include "lumenfold/effects/LevelArt.h"
#include "lumenfold/effects/TintFade.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/play/AimGuide.h"
#include "lumenfold/play/CaribouAimer.h"
#include "lumenfold/play/CollisionEdges.h"
#include "lumenfold/play/FieldRefit.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/LF_AspectZoom.h"
#include "lumenfold/play/LaunchArea.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/play/LevelEndFlow.h"
#include "lumenfold/play/PlayLayers.h"
#include "lumenfold/session/GameSet.h"
#include "scenes/ArticleDisplay.h"
#include "scenes/EditorScene.h"
#include "scenes/GameHud.h"
#include "scenes/HowToPlayPanel.h"
#include "scenes/LevelTuning.h"
#include "scenes/PlayTemplates.h"
#include "scenes/SceneBasics.h"
#include "scenes/StoryScreen.h"

namespace scenes {
namespace {

namespace T = LevelTuning;
namespace L = lf::PlayLayers;

// The camera fit's own idea of a level is the field the scene lays out.
static_assert(lf::kLevelFitWidth == T::kField.width && lf::kLevelFitHeight == T::kField.height);

using namespace LevelTuning::Art;

// Where the level's pictures go in a view: made for the view the scene starts in, then moved
// and scaled when a resized window refits the camera.
struct ArtLayout {
    engine::Vec2 m_backSize;   // world size of the background sprites
    engine::Vec2 m_frontSize;  // world size of the foreground sprites
};

// Mirrored copies of a picture on each side of it, enough for the widest window.
constexpr int kSideCopies = 3;
constexpr float kSideOverlap = 0.005f;  // share of a picture's width

// The width a 9:16 phone shows of a view's height; a wider view has scenery beyond it.
float PhoneWidth(const engine::Rect& view_) {
    return std::min(view_.width, view_.height * 9.0f / 16.0f);
}

// The backgrounds are 9:16; they cover a phone's width of the view, cropped, and a wider view
// shows mirrored copies beside them, so the sky goes on past the field.
engine::Vec2 BackgroundSize(const engine::Rect& view_) {
    const float height = std::max(view_.height, PhoneWidth(view_) * 178.0f / 100.0f);
    return {height * 100.0f / 178.0f, height};
}

// At a phone's width of the view; a wider view shows mirrored copies beside it.
engine::Vec2 ForegroundSize(const engine::Rect& view_) {
    const float width = PhoneWidth(view_);
    return {width, width * kForegroundAspect};
}

// The foot of a foreground of that size whose ground rises just behind the board's foot
// groundLine_, so the board stands on it however tall the view; the rest of the ground runs
// on below the view.
float ForegroundFoot(engine::Vec2 size_, float groundLine_) {
    return groundLine_ + kGroundTuck + kForegroundGround * size_.x - size_.y;
}

// At the bottom right of a phone's view; in a wider window just outside the field's right
// wall, watching the board from the snow.
engine::Vec3 CharacterPlace(const engine::Rect& view_) {
    const float inset = kCharacterSize * 0.75f;
    const float x = std::min(view_.x + view_.width - inset, T::kField.x + T::kField.width + inset);
    return {x, view_.y + view_.height * kCharacterHeight, 0.0f};
}

// A picture and its mirrored copies to either side, alternately flipped so every seam joins a
// picture's edge to its own mirror image.
struct ArtStrip {
    engine::Handle<engine::GameObject> m_main;
    std::vector<engine::Handle<engine::SpriteRenderer>> m_copies;  // left and right, nearest first

    void Make(engine::Runtime& runtime_, engine::GameObject& main_, engine::Vec2 size_) {
        m_main = &main_;
        const engine::SpriteRenderer* picture = main_.GetComponent<engine::SpriteRenderer>();
        for (int i = 1; i <= kSideCopies; ++i) {
            for (const float side : {-1.0f, 1.0f}) {
                engine::GameObject& copy = runtime_.CreateObject(main_.Name() + "Side");
                copy.GetTransform().SetParent(&main_.GetTransform(), false);
                // Overlapping a hair, so no seam of the clear colour shows between them.
                copy.GetTransform().SetLocalPosition(
                    {side * size_.x * (1.0f - kSideOverlap) * static_cast<float>(i), 0.0f, 0.0f});
                auto& renderer = *copy.AddComponent<engine::SpriteRenderer>();
                renderer.m_sortingOrder = picture->m_sortingOrder;
                renderer.m_flipX = i % 2 == 1;
                m_copies.emplace_back(&renderer);
                copy.SetActive(false);
            }
        }
    }

    // Shows the copies a view of width viewWidth_ needs around a picture tileWidth_ wide.
    void Fit(float viewWidth_, float tileWidth_) {
        for (size_t c = 0; c < m_copies.size(); ++c) {
            const size_t out =
                c / 2 + 1;  // copies alternate sides, so each pair sits one further out
            const float nearEdge = (static_cast<float>(out) - 0.5f) * tileWidth_;
            if (engine::SpriteRenderer* copy = m_copies[c].Get()) {
                const bool needed = 0.5f * viewWidth_ > nearEdge + 1e-3f;
                if (copy->GetGameObject().ActiveSelf() != needed) {
                    copy->GetGameObject().SetActive(needed);
                }
            }
        }
    }

    // The level or season may change the picture; the copies show what it shows.
    void Follow() {
        const engine::GameObject* main = m_main.Get();
        const engine::SpriteRenderer* picture =
            main != nullptr ? main->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (picture == nullptr) {
            return;
        }
        for (const engine::Handle<engine::SpriteRenderer>& handle : m_copies) {
            if (engine::SpriteRenderer* copy = handle.Get();
                copy != nullptr && copy->GetGameObject().ActiveSelf()) {
                copy->m_sprite = picture->m_sprite;
                copy->m_color = picture->m_color;
            }
        }
    }
};

class LevelArtFit : public engine::Component {
public:
    engine::Handle<engine::Camera> m_camera;
    ArtStrip m_background;
    ArtStrip m_foreground;
    std::vector<engine::Handle<engine::GameObject>> m_characters;
    ArtLayout m_made;
    engine::Rect m_view;
    float m_groundLine = 0.0f;  // world height of the board's foot

    void Start() override { Place(); }

    void Update() override {
        const engine::Camera* camera = m_camera.Get();
        if (camera != nullptr && !(camera->WorldBounds() == m_view)) {
            m_view = camera->WorldBounds();
            Place();
        }
        m_background.Follow();
        m_foreground.Follow();
    }

private:
    void Place() {
        const engine::Vec2 back = BackgroundSize(m_view);
        const engine::Vec2 front = ForegroundSize(m_view);
        if (engine::GameObject* o = m_background.m_main.Get()) {
            const float k = back.y / m_made.m_backSize.y;
            o->GetTransform().SetPosition(
                {m_view.x + m_view.width * 0.5f, m_view.y + m_view.height * 0.5f, 0.0f});
            o->GetTransform().SetLocalScale({k, k, 1.0f});
        }
        m_background.Fit(m_view.width, back.x);
        if (engine::GameObject* o = m_foreground.m_main.Get()) {
            o->GetTransform().SetPosition(
                {m_view.x + m_view.width * 0.5f, ForegroundFoot(front, m_groundLine), 0.0f});
            o->GetTransform().SetLocalScale(
                {front.x / m_made.m_frontSize.x, front.y / m_made.m_frontSize.y, 1.0f});
        }
        m_foreground.Fit(m_view.width, front.x);
        for (const engine::Handle<engine::GameObject>& character : m_characters) {
            if (engine::GameObject* o = character.Get()) {
                o->GetTransform().SetPosition(CharacterPlace(m_view));
            }
        }
    }
};

}  // namespace

FieldArt AddFieldArt(engine::Runtime& runtime_, const PlayParts& play_) {
    engine::Camera& camera_ = *play_.m_camera;
    const engine::Rect view = camera_.WorldBounds();
    engine::GameObject& art = runtime_.CreateObject("LevelArt");
    auto& fit = *art.AddComponent<LevelArtFit>();
    fit.m_camera = &camera_;
    fit.m_view = view;
    fit.m_made = {BackgroundSize(view), ForegroundSize(view)};
    fit.m_groundLine = play_.m_manager->BoardFoot();
    FieldArt out;
    out.m_holder = &art;
    out.m_backSize = fit.m_made.m_backSize;
    out.m_frontSize = fit.m_made.m_frontSize;

    engine::GameObject& back = runtime_.CreateObject("Background");
    back.GetTransform().SetPosition(
        {view.x + view.width * 0.5f, view.y + view.height * 0.5f, 0.0f});
    out.m_background = &AddSprite(back, "", out.m_backSize, kOrderBackground);
    fit.m_background.Make(runtime_, back, out.m_backSize);

    engine::GameObject& front = runtime_.CreateObject("Foreground");
    front.GetTransform().SetPosition(
        {view.x + view.width * 0.5f, ForegroundFoot(out.m_frontSize, fit.m_groundLine), 0.0f});
    out.m_foreground = &AddSprite(front, "", out.m_frontSize, kOrderForeground, {0.5f, 0.0f});
    fit.m_foreground.Make(runtime_, front, out.m_frontSize);

    // The icy faces of the side walls, so the field reads in a window of any shape.
    auto& edges = *runtime_.CreateObject("FieldEdges").AddComponent<lf::FieldEdges>();
    edges.m_sortingOrder = kOrderWallEdge;
    edges.m_field = T::kField;
    out.m_edges = &edges;
    return out;
}

// Needs an art_ that came from AddFieldArt, whose holder carries the fit component. The character
// is placed for the camera's present view and then registered there, so that it follows later
// changes.
void AddFieldCharacter(const FieldArt& art_, engine::GameObject& character_,
                       const std::string& svg_) {
    engine::Camera* camera = art_.m_holder->GetComponent<LevelArtFit>()->m_camera.Get();
    const engine::Rect view = camera != nullptr ? camera->WorldBounds() : engine::Rect{};
    character_.GetTransform().SetPosition(CharacterPlace(view));
    // Drawn facing right; mirrored so the family watches the board.
    engine::SpriteRenderer& family = AddSprite(character_, svg_, {kCharacterSize, kCharacterSize},
                                               kOrderCharacter, {0.5f, 0.0f});
    family.m_flipX = true;
    family.m_color = kCharacterTint;
    art_.m_holder->GetComponent<LevelArtFit>()->m_characters.emplace_back(&character_);
}

namespace {

FieldArt AddLevelArt(engine::Runtime& runtime_, const PlayParts& play_) {
    const FieldArt field = AddFieldArt(runtime_, play_);
    auto& levelArt = *field.m_holder->AddComponent<lf::LevelArt>();
    levelArt.m_cameraBackground = field.m_background;
    levelArt.m_cameraForeground = field.m_foreground;
    const engine::Vec2 backSize = field.m_backSize;
    const engine::Vec2 frontSize = field.m_frontSize;

    for (int level = 1; level <= lf::LevelData::kStoryLevelCount; ++level) {
        char stem[40];
        std::snprintf(stem, sizeof stem, "art/levels/level_%02d_", level);
        engine::GameObject& character = runtime_.CreateObject("Character");
        AddFieldCharacter(field, character, std::string(stem) + "character.svg");
        lf::LevelScene scene;
        scene.m_background = engine::MakeSprite(std::string(stem) + "background.svg", backSize);
        scene.m_foreground =
            engine::MakeSprite(std::string(stem) + "foreground.svg", frontSize, {0.5f, 0.0f});
        scene.m_character = &character;
        levelArt.m_scenes.push_back(scene);
    }
    // The first frame shows the level's own art before the manager asks for it.
    const int shown = std::clamp(lf::Globals::CurrentLevel, 1, lf::LevelData::kStoryLevelCount) - 1;
    levelArt.m_cameraBackground->m_sprite =
        levelArt.m_scenes[static_cast<size_t>(shown)].m_background;
    levelArt.m_cameraForeground->m_sprite =
        levelArt.m_scenes[static_cast<size_t>(shown)].m_foreground;
    return field;
}

void AddAimerArt(engine::Runtime& runtime_, const PlayParts& play_) {
    engine::GameObject* aimer = &play_.m_aimer->GetGameObject();
    // The aimer points down at rest; its art hangs from the pivot to the tip.
    engine::GameObject& arrow = runtime_.CreateObject("AimerArt");
    arrow.GetTransform().SetParent(&aimer->GetTransform(), false);
    arrow.GetTransform().SetLocalEulerZ(180.0f);
    AddSprite(arrow, "art/aimer.svg", kAimerArt, kOrderAimer, {0.5f, 0.0f});
    engine::GameObject* tipArt = nullptr;
    if (engine::Transform* tip = aimer->GetTransform().Find("Tip")) {
        // On a child, so hiding the art leaves the tip the launch aims at.
        tipArt = &runtime_.CreateObject("TipArt");
        tipArt->GetTransform().SetParent(tip, false);
        AddSprite(*tipArt, "art/aimer_tip.svg", {kTipArt, kTipArt}, kOrderAimer);
    }
    engine::GameObject& guideObject = runtime_.CreateObject("AimGuide");
    auto& guide = *guideObject.AddComponent<lf::AimGuide>();
    guide.m_sortingOrder = kOrderAimer;
    guide.m_area = play_.m_launchArea;
    guide.m_arrow.emplace_back(&arrow);
    if (tipArt != nullptr) {
        guide.m_arrow.emplace_back(tipArt);
    }
    guide.m_dot = engine::MakeSprite("art/aim_dot.svg", {kDotArt, kDotArt});
    guide.m_ring = engine::MakeSprite("art/aim_ring.svg", {kRingArt, kRingArt});
}

// The play parts: camera with walls, manager, aimer, launch area, canvas and tint.
PlayParts BuildPlayField(engine::Runtime& runtime_, bool dressed_) {
    // A template, so the fit and the walls see every field set before they wake.
    engine::GameObject& cameraObject = runtime_.Instantiate(
        {"Main Camera", [](engine::GameObject& root_) {
             // Centred on the field, which it shows whole.
             root_.GetTransform().SetPosition({T::kField.x + 0.5f * T::kField.width,
                                               T::kField.y + 0.5f * T::kField.height, 0.0f});
             root_.AddComponent<engine::Camera>();
             auto* edges = root_.AddComponent<lf::CollisionEdges>();
             edges->colThickness = T::kWallThickness;
             edges->m_bottom = true;
             edges->m_field = T::kField;
             // Fits the camera to the screen's shape, then builds the walls.
             auto* zoom = root_.AddComponent<lf::LF_AspectZoom>();
             zoom->m_sizes = lf::LevelAspectTable();
             zoom->m_fitWidth = T::kField.width;
             zoom->m_fitHeight = T::kField.height;
         }});
    auto* camera = cameraObject.GetComponent<engine::Camera>();
    // Inside a scene build the fit wakes after this function; the art's places need it now.
    camera->m_orthographicSize =
        lf::AspectZoom::SizeFor(lf::LevelAspectTable(), camera->Aspect(), T::kField.width,
                                T::kField.height, camera->m_orthographicSize);

    lf::AddWeatherTint(runtime_);

    engine::GameObject& canvasObject = runtime_.CreateObject("GameCanvas");
    auto* canvas = canvasObject.AddComponent<lf::HudView>();
    auto* levelEnd = canvasObject.AddComponent<lf::LevelEndFlow>();
    levelEnd->m_hud = canvas;
    canvas->m_end = levelEnd;
    engine::GameObject& startArea = runtime_.CreateObject("StartArea");
    startArea.GetTransform().SetParent(&canvasObject.GetTransform());
    auto* launchArea = startArea.AddComponent<lf::LaunchArea>();
    canvas->m_startArea = &startArea;

    const engine::Vec2 caribouStart{T::kField.x + 0.5f * T::kField.width,
                                    T::kField.y + T::kField.height - T::kCaribouStartBelowTop};
    engine::GameObject& aimerObject = runtime_.CreateObject("Aimer");
    aimerObject.GetTransform().SetPosition({caribouStart.x, caribouStart.y, 0.0f});
    engine::GameObject& tip = runtime_.CreateObject("Tip");
    tip.GetTransform().SetParent(&aimerObject.GetTransform());
    tip.GetTransform().SetLocalPosition({T::kAimerTipOffset.x, T::kAimerTipOffset.y, 0.0f});
    auto* aimer = aimerObject.AddComponent<lf::CaribouAimer>();
    aimer->m_tip = &tip;
    aimer->m_rotateSpeed = T::kAimerRotateSpeed;
    aimer->m_arc = T::kAimerArc;
    // After the camera fit, which it asks for the table and fit sizes.
    cameraObject.AddComponent<lf::FieldRefit>();

    engine::GameObject& managerObject = runtime_.CreateObject("GameManager");
    auto* manager = managerObject.AddComponent<lf::GameManager>();
    manager->m_spacingX = T::kSpacingX;
    manager->m_spacingY = T::kSpacingY;
    manager->m_field = T::kField;
    manager->m_blockStart = {T::kBlockStartX, 0.0f};
    manager->m_caribouStart = caribouStart;
    manager->m_caribou = PlayTemplates::Caribou(dressed_);
    manager->m_block = PlayTemplates::Block(dressed_);
    manager->m_grass = PlayTemplates::Grass(dressed_);
    manager->m_deadZone = PlayTemplates::DeadZone();
    manager->m_rainParticles = PlayTemplates::Effect("Rain", dressed_);
    manager->m_slushParticles = PlayTemplates::Effect("Slush", dressed_);
    manager->m_avalancheParticles = PlayTemplates::Effect("Avalanche", dressed_);
    manager->m_heavySnowParticles = PlayTemplates::Effect("HeavySnow", dressed_);
    manager->m_blockMask = L::kBlockMask;
    manager->m_stoneMask = L::kStoneMask;
    manager->m_blockAndStoneMask = L::kBlockAndStoneMask;
    manager->UseParts(*aimer, *canvas, *levelEnd);
    return {manager, canvas, levelEnd, aimer, launchArea, camera};
}

}  // namespace

PlayParts BuildLevelField(engine::Runtime& runtime_, int musicTrack_) {
    lf::GameSet& gameSet = AddSceneBasics(runtime_, HowToPlayStartingPages(), true);
    AddAudioManagers(runtime_, musicTrack_);
    const PlayParts play = BuildPlayField(runtime_, true);
    AddAimerArt(runtime_, play);
    AddGameHud(runtime_, *play.m_canvas, *play.m_levelEnd);
    if (lf::SettingsMenu* menu = gameSet.m_settingsMenu.Get()) {
        EnsureHowToPlayPanel(runtime_, *menu);
    }
    return play;
}

PlayParts BuildLevelScene(engine::Runtime& runtime_, const LevelSceneOptions& options_) {
    if (options_.m_bare) {
        return BuildPlayField(runtime_, false);
    }
    const PlayParts play =
        BuildLevelField(runtime_, lf::GameManager::LevelMusic(lf::Globals::CurrentLevel));
    const FieldArt art = AddLevelArt(runtime_, play);
    AddArticleDisplay(runtime_);
    // The chapter screen is up from the first frame; leaving it starts the level.
    AddStoryScreen(runtime_, *play.m_manager);
    // The chapter card floats over the level's scenery, walls and all.
    art.m_edges->m_hiddenWhile = play.m_manager->m_storyCanvas;
    AddEditorTrial(runtime_, play);
    return play;
}

}  // namespace scenes

#include "scenes/GameScene.h"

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
#include "lumenfold/config/GameSet.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/effects/CaribouLook.h"
#include "lumenfold/effects/FieldEdges.h"
#include "lumenfold/effects/LevelArt.h"
#include "lumenfold/effects/ParticleKill.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/play/AimGuide.h"
#include "lumenfold/play/Brick.h"
#include "lumenfold/play/Grass.h"
#include "lumenfold/play/LF_GameManager.h"
#include "lumenfold/play/LF_LevelData.h"
#include "lumenfold/play/LF_StartGame.h"
#include "lumenfold/play/PlayTemplates.h"
#include "lumenfold/play/PlayTuning.h"
#include "scenes/ArticleDisplay.h"
#include "scenes/GameHud.h"
#include "scenes/HowToPlayPanel.h"
#include "scenes/SceneBasics.h"
#include "scenes/StoryScreen.h"
#include "scenes/WeatherEffects.h"

namespace scenes {
namespace {

namespace T = lf::PlayTuning;

// Scene values: world units, draw orders and seconds.
constexpr int kOrderBackground = -100;
constexpr int kOrderForeground = 20;
constexpr int kOrderWallEdge = -50;  // over the sky, under the board
constexpr int kOrderCharacter = 21;
constexpr int kOrderGlow = -1;
constexpr int kOrderBrick = 0;
// Its glow pulses every frame; drawn after the still blocks (no block overlaps another), it
// leaves them to be drawn once.
constexpr int kOrderScienceBrick = 1;
constexpr int kOrderGrass = 1;
constexpr int kOrderCaribou = 10;
constexpr int kOrderHeroGlow = 8;
constexpr int kOrderHeroLight = 7;
constexpr int kOrderTrail = 6;
constexpr int kOrderFlash = 2;
constexpr int kOrderAimer = 9;
constexpr int kOrderEffect = 15;
constexpr float kCaribouArt = 1.75f;           // sprite side in the caribou's own (scaled) units
constexpr engine::Vec2 kAimerArt{1.4f, 4.2f};  // the arrow from the pivot down to the tip
constexpr float kTipArt = 1.3f;
constexpr float kDotArt = 0.66f;  // the aim guide's dots and landing ring
constexpr float kRingArt = 1.7f;
constexpr float kGlowScale = 1.7f;  // the science glow around its block
constexpr float kGlowPeriod = 1.6f;
constexpr float kForegroundAspect = 0.30f;  // the strip's height over its width, as drawn
constexpr float kForegroundShare = 0.17f;   // at most this share of the view's height
// The family member watches from the snow bank at the bottom right, small and out of the
// caribou's way, so the one you play is the only caribou in the field.
constexpr float kCharacterSize = 2.9f;
constexpr float kCharacterHeight = 0.083f;  // share of the view's height, above the bottom bar
constexpr engine::Color kCharacterTint{0.86f, 0.88f, 0.92f, 1.0f};

// Wide cells get wide art; square tiles stand in when that is missing.
std::string TileArt(const std::string& name_) {
    const std::string wide = "art/wide/" + name_;
    if (FILE* f = std::fopen(engine::AssetPath(wide).c_str(), "rb")) {
        std::fclose(f);
        return wide;
    }
    return "art/" + name_;
}

// Made once and shared by every block: a board has up to 128 of them.
struct BrickLook {
    std::vector<engine::SpritePtr> m_kinds;
    engine::SpritePtr m_science;
    engine::AnimatorControllerPtr m_glow;
    engine::Template m_scienceGlow;
};

const BrickLook& Bricks() {
    static const BrickLook look = [] {
        BrickLook out;
        // In the order of the block kinds: snow, cracked, ice, stone, slush.
        for (const char* art : {"brick_snow.svg", "brick_ice_cracked.svg", "brick_ice.svg",
                                "brick_stone.svg", "brick_slush.svg"}) {
            out.m_kinds.push_back(engine::MakeSprite(TileArt(art), T::kBrickSize));
        }
        out.m_science = engine::MakeSprite(TileArt("brick_science.svg"), T::kBrickSize);
        out.m_glow = engine::GlowController(engine::Color::White(),
                                            engine::Color::FromBytes(255, 236, 179), kGlowPeriod);
        const engine::SpritePtr glow =
            engine::MakeSprite(TileArt("science_glow.svg"), T::kBrickSize * kGlowScale);
        out.m_scienceGlow = {"ScienceGlow", [glow](engine::GameObject& object_) {
                                 auto& renderer = *object_.AddComponent<engine::SpriteRenderer>();
                                 renderer.m_sprite = glow;
                                 renderer.m_sortingOrder = kOrderGlow;
                             }};
        return out;
    }();
    return look;
}

void DecorateBrick(engine::GameObject& root_) {
    const BrickLook& look = Bricks();
    auto& renderer = *root_.AddComponent<engine::SpriteRenderer>();
    renderer.m_sprite = look.m_kinds.front();
    renderer.m_sortingOrder = kOrderBrick;
    auto* brick = root_.GetComponent<lf::Brick>();
    brick->m_sprites = look.m_kinds;
    brick->m_scienceSprite = look.m_science;
    brick->m_scienceSortingOrder = kOrderScienceBrick;
    brick->m_scienceController = look.m_glow;
    brick->m_scienceDecoration = look.m_scienceGlow;
}

void DecorateGrass(engine::GameObject& root_) {
    static const engine::SpritePtr fresh = engine::MakeSprite(TileArt("grass.svg"), T::kGrassSize);
    static const engine::SpritePtr eaten =
        engine::MakeSprite(TileArt("grass_eaten.svg"), T::kGrassSize);
    auto& renderer = *root_.AddComponent<engine::SpriteRenderer>();
    renderer.m_sprite = fresh;
    renderer.m_sortingOrder = kOrderGrass;
    auto* grass = root_.GetComponent<lf::Grass>();
    grass->m_uneatenSprite = fresh;
    grass->m_eatenSprite = eaten;
    // On the tile itself (found at its creation), still until the tile is told to sparkle.
    static const engine::SpritePtr glint =
        engine::MakeSprite("art/particle_sparkle.svg", {1.0f, 1.0f});
    auto& sparkles = *root_.AddComponent<engine::ParticleSystem>();
    sparkles.m_sprite = glint;
    sparkles.m_playOnAwake = false;
    sparkles.m_duration = 0.8f;
    sparkles.m_rateOverTime = 0.0f;
    sparkles.m_bursts.push_back({0.0f, 5});
    sparkles.m_bursts.push_back({0.3f, 4});
    sparkles.m_startLifetime = {0.5f, 0.9f};
    sparkles.m_startSpeed = {0.6f, 1.6f};
    sparkles.m_startSize = {0.45f, 0.8f};
    sparkles.m_startRotation = {0.0f, 90.0f};
    sparkles.m_spreadDegrees = 120.0f;
    sparkles.m_colorOverLife = {engine::Color::White(), engine::Color{1, 1, 1, 0}};
    sparkles.m_sizeOverLife = {1.0f, 0.3f};
    sparkles.m_sortingOrder = kOrderEffect;
}

// A part of the caribou's picture on a child of its own, so it turns and squashes apart from
// the body.
engine::GameObject& CaribouPart(engine::GameObject& root_, const char* name_, engine::Vec2 at_) {
    engine::GameObject& part = engine::Runtime::Instance->CreateObject(name_);
    part.GetTransform().SetParent(&root_.GetTransform(), false);
    part.GetTransform().SetLocalPosition({at_.x, at_.y, 0.0f});
    return part;
}

void DecorateCaribou(engine::GameObject& root_) {
    engine::GameObject& light = CaribouPart(root_, "Light", {0.0f, -kCaribouArt * 0.42f});
    AddSprite(light, "art/hero_light.svg", {kCaribouArt * 1.7f, kCaribouArt * 0.68f},
              kOrderHeroLight);
    engine::GameObject& glow = CaribouPart(root_, "Glow", {0.0f, 0.0f});
    AddSprite(glow, "art/hero_glow.svg", {kCaribouArt * 1.75f, kCaribouArt * 1.75f},
              kOrderHeroGlow);
    engine::GameObject& picture = CaribouPart(root_, "Picture", {0.0f, 0.0f});
    AddSprite(picture, "art/caribou.svg", {kCaribouArt, kCaribouArt}, kOrderCaribou);
    auto& look = *root_.AddComponent<lf::CaribouLook>();
    look.m_picture = &picture;
    look.m_glow = &glow;
    look.m_light = &light;
    look.m_waiting = engine::MakeSprite("art/caribou.svg", {kCaribouArt, kCaribouArt});
    look.m_flying = engine::MakeSprite("art/caribou_fly.svg", {kCaribouArt, kCaribouArt});
    look.m_trail =
        engine::MakeSprite("art/trail_puff.svg", {kCaribouArt * 0.8f, kCaribouArt * 0.8f});
    look.m_flash = engine::MakeSprite("art/hit_flash.svg", T::kBrickSize);
    look.m_trailOrder = kOrderTrail;
    look.m_flashOrder = kOrderFlash;
}

// A short burst that removes itself once its particles are done; weather has its own.
void DecorateEffect(engine::GameObject& root_) {
    DecorateWeatherEffect(root_);
    struct Look {
        const char* m_name;
        const char* m_art;
        int m_count;
        float m_speed;
        float m_size;
        engine::Color m_end;
    };
    static const Look looks[] = {
        {"SnowBurst", "art/particle_snow.svg", 14, 6.0f, 0.9f, engine::Color{1, 1, 1, 0}},
        {"IceBurst", "art/particle_ice.svg", 12, 8.0f, 0.8f, engine::Color{1, 1, 1, 0}},
        {"SlushBurst", "art/particle_slush.svg", 12, 5.0f, 0.8f, engine::Color{1, 1, 1, 0}},
        {"GrassBurst", "art/particle_grass.svg", 10, 5.0f, 0.9f, engine::Color{1, 1, 1, 0}},
        {"Hoof", "art/particle_hoof.svg", 6, 2.5f, 0.9f, engine::Color{1, 1, 1, 0}},
    };
    for (const Look& look : looks) {
        if (root_.Name() != look.m_name) {
            continue;
        }
        auto& particles = *root_.AddComponent<engine::ParticleSystem>();
        particles.m_sprite = engine::MakeSprite(look.m_art, {1.0f, 1.0f});
        particles.m_duration = 0.6f;
        particles.m_rateOverTime = 0.0f;
        particles.m_bursts.push_back({0.0f, look.m_count});
        particles.m_startLifetime = {0.35f, 0.6f};
        particles.m_startSpeed = {look.m_speed * 0.5f, look.m_speed};
        particles.m_startSize = {look.m_size * 0.6f, look.m_size};
        particles.m_startRotation = {0.0f, 360.0f};
        particles.m_spreadDegrees = 360.0f;
        particles.m_gravity = {0.0f, -18.0f};
        particles.m_colorOverLife = {engine::Color::White(), look.m_end};
        particles.m_sizeOverLife = {1.0f, 0.5f};
        particles.m_sortingOrder = kOrderEffect;
        root_.AddComponent<lf::ParticleKill>();
        return;
    }
}

// Where the level's pictures go in a view: made for the view the scene starts in, then moved
// and scaled when a resized window refits the camera.
struct ArtLayout {
    engine::Vec2 m_backSize;   // world size of the background sprites
    engine::Vec2 m_frontSize;  // world size of the foreground sprites
};

// The backgrounds are 9:16; on other shapes they cover the view and crop.
engine::Vec2 BackgroundSize(const engine::Rect& view_) {
    const float height = std::max(view_.height, view_.width * 178.0f / 100.0f);
    return {height * 100.0f / 178.0f, height};
}

// Undistorted on portrait screens; on wide ones it is capped and stretched sideways, so it
// never climbs over the board.
engine::Vec2 ForegroundSize(const engine::Rect& view_) {
    return {view_.width,
            std::min(view_.width * kForegroundAspect, view_.height * kForegroundShare)};
}

engine::Vec3 CharacterPlace(const engine::Rect& view_) {
    return {view_.x + view_.width - kCharacterSize * 0.75f,
            view_.y + view_.height * kCharacterHeight, 0.0f};
}

class LevelArtFit : public engine::Component {
public:
    engine::Handle<engine::Camera> m_camera;
    engine::Handle<engine::GameObject> m_background;
    engine::Handle<engine::GameObject> m_foreground;
    std::vector<engine::Handle<engine::GameObject>> m_characters;
    ArtLayout m_made;
    engine::Rect m_view;

    void Update() override {
        const engine::Camera* camera = m_camera.Get();
        if (camera == nullptr || camera->WorldBounds() == m_view) {
            return;
        }
        m_view = camera->WorldBounds();
        const engine::Vec2 back = BackgroundSize(m_view);
        const engine::Vec2 front = ForegroundSize(m_view);
        if (engine::GameObject* o = m_background.Get()) {
            const float k = back.y / m_made.m_backSize.y;
            o->GetTransform().SetPosition(
                {m_view.x + m_view.width * 0.5f, m_view.y + m_view.height * 0.5f, 0.0f});
            o->GetTransform().SetLocalScale({k, k, 1.0f});
        }
        if (engine::GameObject* o = m_foreground.Get()) {
            o->GetTransform().SetPosition({m_view.x + m_view.width * 0.5f, m_view.y, 0.0f});
            o->GetTransform().SetLocalScale(
                {front.x / m_made.m_frontSize.x, front.y / m_made.m_frontSize.y, 1.0f});
        }
        for (const engine::Handle<engine::GameObject>& character : m_characters) {
            if (engine::GameObject* o = character.Get()) {
                o->GetTransform().SetPosition(CharacterPlace(m_view));
            }
        }
    }
};

}  // namespace

FieldArt AddFieldArt(engine::Runtime& runtime_, engine::Camera& camera_) {
    const engine::Rect view = camera_.WorldBounds();
    engine::GameObject& art = runtime_.CreateObject("LevelArt");
    auto& fit = *art.AddComponent<LevelArtFit>();
    fit.m_camera = &camera_;
    fit.m_view = view;
    fit.m_made = {BackgroundSize(view), ForegroundSize(view)};
    FieldArt out;
    out.m_holder = &art;
    out.m_backSize = fit.m_made.m_backSize;
    out.m_frontSize = fit.m_made.m_frontSize;

    engine::GameObject& back = runtime_.CreateObject("Background");
    back.GetTransform().SetPosition(
        {view.x + view.width * 0.5f, view.y + view.height * 0.5f, 0.0f});
    out.m_background = &AddSprite(back, "", out.m_backSize, kOrderBackground);
    fit.m_background = &back;

    engine::GameObject& front = runtime_.CreateObject("Foreground");
    front.GetTransform().SetPosition({view.x + view.width * 0.5f, view.y, 0.0f});
    out.m_foreground = &AddSprite(front, "", out.m_frontSize, kOrderForeground, {0.5f, 0.0f});
    fit.m_foreground = &front;
    return out;
}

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

void AddLevelArt(engine::Runtime& runtime_, engine::Camera& camera_) {
    const FieldArt field = AddFieldArt(runtime_, camera_);
    auto& levelArt = *field.m_holder->AddComponent<lf::LevelArt>();
    levelArt.m_cameraBackground = field.m_background;
    levelArt.m_cameraForeground = field.m_foreground;
    const engine::Vec2 backSize = field.m_backSize;
    const engine::Vec2 frontSize = field.m_frontSize;

    // The frosted faces of the side walls, so the field reads in a window of any shape.
    runtime_.CreateObject("FieldEdges").AddComponent<lf::FieldEdges>()->m_sortingOrder =
        kOrderWallEdge;

    for (int level = 1; level <= 15; ++level) {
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
    const int shown = std::clamp(lf::Globals::CurrentLevel, 1, 15) - 1;
    levelArt.m_cameraBackground->m_sprite =
        levelArt.m_scenes[static_cast<size_t>(shown)].m_background;
    levelArt.m_cameraForeground->m_sprite =
        levelArt.m_scenes[static_cast<size_t>(shown)].m_foreground;
}

void AddAimerArt(engine::Runtime& runtime_) {
    engine::GameObject* aimer = runtime_.FindByName("Aimer");
    if (aimer == nullptr) {
        return;
    }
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
    engine::GameObject* area = runtime_.FindByName("StartArea");
    engine::GameObject& guideObject = runtime_.CreateObject("AimGuide");
    auto& guide = *guideObject.AddComponent<lf::AimGuide>();
    guide.m_sortingOrder = kOrderAimer;
    guide.m_area = area != nullptr ? area->GetComponent<lf::LF_StartGame>() : nullptr;
    guide.m_arrow.emplace_back(&arrow);
    if (tipArt != nullptr) {
        guide.m_arrow.emplace_back(tipArt);
    }
    guide.m_dot = engine::MakeSprite("art/aim_dot.svg", {kDotArt, kDotArt});
    guide.m_ring = engine::MakeSprite("art/aim_ring.svg", {kRingArt, kRingArt});
}

}  // namespace

lf::LF_GameManager& BuildLevelField(engine::Runtime& runtime_, int musicTrack_) {
    lf::GameSet& gameSet = AddSceneBasics(runtime_, HowToPlayStartingPages(), true);
    AddAudioManagers(runtime_, musicTrack_);
    lf::PlaySceneOptions options;
    options.m_decorateBall = DecorateCaribou;
    options.m_decorateBrick = DecorateBrick;
    options.m_decorateGrass = DecorateGrass;
    options.m_decorateEffect = DecorateEffect;
    lf::LF_GameManager& manager = lf::BuildPlayScene(runtime_, options);
    AddAimerArt(runtime_);
    AddGameHud(runtime_);
    if (lf::SettingsMenu* menu = gameSet.m_settingsMenu.Get()) {
        EnsureHowToPlayPanel(runtime_, *menu);
    }
    return manager;
}

void BuildGameScene(engine::Runtime& runtime_) {
    lf::LF_GameManager& manager =
        BuildLevelField(runtime_, lf::LF_LevelData::GetTrack(lf::Globals::CurrentLevel));
    if (engine::Camera* camera = runtime_.FindObjectOfType<engine::Camera>()) {
        AddLevelArt(runtime_, *camera);
    }
    AddArticleDisplay(runtime_);
    // The chapter screen is up from the first frame; leaving it starts the level.
    AddStoryScreen(runtime_, manager);
}

}  // namespace scenes

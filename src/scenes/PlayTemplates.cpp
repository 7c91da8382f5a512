/*
 * Builds the level's play objects as templates, each pairing a name with a function that fits out
 * a bare root object. Effect templates are made first, and the caribou, block and grass builders
 * capture them by value and hand them to the components they add. When dressed_ is set, art goes
 * on last, because the block and grass decorators look up the play component already on the root
 * and give it its sprites. Block and grass sprites sit in function statics, made on first dressed
 * use and shared from then on. The contrast and motion options are read as an object is built, not
 * when its template is made.
 */
#include "scenes/PlayTemplates.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/effects/ParticleKill.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/CaribouLook.h"
#include "lumenfold/play/FieldMarkers.h"
#include "lumenfold/play/Grass.h"
#include "lumenfold/play/PlayLayers.h"
#include "lumenfold/play/Raycaster.h"
#include "scenes/LevelTuning.h"
#include "scenes/SceneBasics.h"
#include "scenes/WeatherEffects.h"

namespace scenes::PlayTemplates {
namespace {

namespace T = LevelTuning;
namespace L = lf::PlayLayers;
using namespace LevelTuning::Art;

// Wide cells get wide art; square tiles stand in when that is missing.
std::string TileArt(const std::string& name_) {
    // Opening the file is the test for whether it exists. What is returned is the path relative to
    // the assets, not the AssetPath result: "grass.svg" gives "art/wide/grass.svg" if that file
    // opens, and "art/grass.svg" otherwise. The fallback itself is not tested.
    const std::string wide = "art/wide/" + name_;
    if (FILE* f = std::fopen(engine::AssetPath(wide).c_str(), "rb")) {
        std::fclose(f);
        return wide;
    }
    return "art/" + name_;
}

// Made once and shared by every block: a board has up to 128 of them.
struct BlockLook {
    // Parallel to m_outlines: both hold five entries in the same kind order, so an index into one
    // fits the other. A new kind needs an entry at the same place in both lists.
    std::vector<engine::SpritePtr> m_kinds;
    std::vector<engine::SpritePtr> m_outlines;
    engine::SpritePtr m_science;
    engine::AnimatorControllerPtr m_glow;
    engine::Template m_scienceGlow;
};

// The static is filled by a lambda on the first call, and later calls return the same object.
// Outlines are made even when high contrast is off, so a block built after the option changes
// finds them ready.
const BlockLook& Blocks() {
    static const BlockLook look = [] {
        BlockLook out;
        // In the order of the block kinds: snow, cracked, ice, stone, slush.
        for (const char* art : {"brick_snow.svg", "brick_ice_cracked.svg", "brick_ice.svg",
                                "brick_stone.svg", "brick_slush.svg"}) {
            out.m_kinds.push_back(engine::MakeSprite(TileArt(art), T::kBlockSize));
        }
        for (const char* art : {"outline_snow.svg", "outline_cracked.svg", "outline_ice.svg",
                                "outline_stone.svg", "outline_slush.svg"}) {
            // Outlines are taken straight from art/, without the search for wide art that TileArt
            // does for the pictures above.
            out.m_outlines.push_back(engine::MakeSprite("art/" + std::string(art), T::kBlockSize));
        }
        out.m_science = engine::MakeSprite(TileArt("brick_science.svg"), T::kBlockSize);
        out.m_glow = engine::GlowController(engine::Color::White(),
                                            engine::Color::FromBytes(255, 236, 179), kGlowPeriod);
        const engine::SpritePtr glow =
            engine::MakeSprite(TileArt("science_glow.svg"), T::kBlockSize * kGlowScale);
        // The glow sprite is captured by value because this template runs long after the local
        // variable has gone. Its picture is larger than the block by kGlowScale.
        out.m_scienceGlow = {"ScienceGlow", [glow](engine::GameObject& object_) {
                                 auto& renderer = *object_.AddComponent<engine::SpriteRenderer>();
                                 renderer.m_sprite = glow;
                                 renderer.m_sortingOrder = kOrderGlow;
                             }};
        return out;
    }();
    return look;
}

void DecorateBlock(engine::GameObject& root_) {
    const BlockLook& look = Blocks();
    auto& renderer = *root_.AddComponent<engine::SpriteRenderer>();
    // The first kind, snow, is the starting picture. The block gets the whole list below, so it
    // can show another kind without a new renderer.
    renderer.m_sprite = look.m_kinds.front();
    renderer.m_sortingOrder = kOrderBlock;
    // Block() adds lf::Block before it calls this function, so the lookup finds it. Keep that
    // order.
    auto* block = root_.GetComponent<lf::Block>();
    block->m_sprites = look.m_kinds;
    block->m_scienceSprite = look.m_science;
    block->m_scienceSortingOrder = kOrderScienceBlock;
    block->m_scienceController = look.m_glow;
    block->m_scienceDecoration = look.m_scienceGlow;
    // The outline needs a child of its own because the root's renderer already holds the block's
    // picture. The option is read for each block, so blocks already built keep the look they were
    // made with. Without high contrast, both outline fields keep their defaults.
    if (lf::PlayOptions::HighContrast()) {
        engine::GameObject& outline = engine::Runtime::Instance->CreateObject("Outline");
        outline.GetTransform().SetParent(&root_.GetTransform(), false);
        auto& drawn = *outline.AddComponent<engine::SpriteRenderer>();
        drawn.m_sprite = look.m_outlines.front();
        drawn.m_sortingOrder = kOrderBlockOutline;
        block->m_outlines = look.m_outlines;
        block->m_outline = &drawn;
    }
}

void DecorateGrass(engine::GameObject& root_) {
    // The first dressed tile makes these sprites and later tiles share them. The fresh one serves
    // twice, as the starting picture and as the sprite kept for the uneaten state.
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
    // With no steady rate, particles come from the two bursts alone: 5 at the start and 4 more at
    // 0.3 seconds, 9 in a play. One born at 0.3 with the longest life, 0.9, lasts until 1.2
    // seconds, past the 0.8 second duration.
    sparkles.m_rateOverTime = 0.0f;
    sparkles.m_bursts.push_back({0.0f, 5});
    sparkles.m_bursts.push_back({0.3f, 4});
    sparkles.m_startLifetime = {0.5f, 0.9f};
    sparkles.m_startSpeed = {0.6f, 1.6f};
    sparkles.m_startSize = {0.45f, 0.8f};
    sparkles.m_startRotation = {0.0f, 90.0f};
    sparkles.m_spreadDegrees = 120.0f;
    // Sparkles fade to clear while they shrink, so they are invisible by the time they end. The
    // largest, 0.8, finishes at 0.8 * 0.3 = 0.24.
    sparkles.m_colorOverLife = {engine::Color::White(), engine::Color{1, 1, 1, 0}};
    sparkles.m_sizeOverLife = {1.0f, 0.3f};
    sparkles.m_sortingOrder = kOrderEffect;
}

// A part of the caribou's picture on a child of its own, so it turns and squashes apart from
// the body.
engine::GameObject& CaribouPart(engine::GameObject& root_, const char* name_, engine::Vec2 at_) {
    // The offset is local to the root, so a part moves with the body and takes on the scale
    // Caribou() sets there.
    engine::GameObject& part = engine::Runtime::Instance->CreateObject(name_);
    part.GetTransform().SetParent(&root_.GetTransform(), false);
    part.GetTransform().SetLocalPosition({at_.x, at_.y, 0.0f});
    return part;
}

void DecorateCaribou(engine::GameObject& root_) {
    // The light's centre is 0.42 of the art's height below the middle. The picture's lower edge is
    // at 0.5, so the light is centred just above it, by 0.08 of the art.
    engine::GameObject& light = CaribouPart(root_, "Light", {0.0f, -kCaribouArt * 0.42f});
    AddSprite(light, "art/hero_light.svg", {kCaribouArt * 1.7f, kCaribouArt * 0.68f},
              kOrderHeroLight);
    engine::GameObject& glow = CaribouPart(root_, "Glow", {0.0f, 0.0f});
    // At 1.75 times the picture's size, the glow reaches past it by 0.375 of the art on each side.
    AddSprite(glow, "art/hero_glow.svg", {kCaribouArt * 1.75f, kCaribouArt * 1.75f},
              kOrderHeroGlow);
    engine::GameObject& picture = CaribouPart(root_, "Picture", {0.0f, 0.0f});
    AddSprite(picture, "art/caribou.svg", {kCaribouArt, kCaribouArt}, kOrderCaribou);
    auto& look = *root_.AddComponent<lf::CaribouLook>();
    look.m_picture = &picture;
    look.m_glow = &glow;
    look.m_light = &light;
    // Same art and size as the sprite already on the Picture part, so the caribou starts out in
    // its waiting pose.
    look.m_waiting = engine::MakeSprite("art/caribou.svg", {kCaribouArt, kCaribouArt});
    look.m_flying = engine::MakeSprite("art/caribou_fly.svg", {kCaribouArt, kCaribouArt});
    look.m_trail =
        engine::MakeSprite("art/trail_puff.svg", {kCaribouArt * 0.8f, kCaribouArt * 0.8f});
    // The flash is sized to a block, while the other sprites here are sized to the caribou.
    look.m_flash = engine::MakeSprite("art/hit_flash.svg", T::kBlockSize);
    look.m_trailOrder = kOrderTrail;
    look.m_flashOrder = kOrderFlash;
}

// A short burst that removes itself once its particles are done; weather has its own.
void DecorateEffect(engine::GameObject& root_) {
    // Runs for every effect name, before the table below is searched.
    DecorateWeatherEffect(root_);
    struct Look {
        const char* m_name;
        const char* m_art;
        int m_count;
        float m_speed;
        float m_size;
        engine::Color m_end;
    };
    // An effect is tied to its row by name alone, so the names that Caribou(), Block() and Grass()
    // pass to Effect() must match these exactly. A name with no row gets no burst from this table,
    // and its object waits for the timed removal set in Effect().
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
        // The whole burst comes at time zero, so m_count is the total: 14 particles for snow. The
        // longest life, 0.6 seconds, equals the duration, so none outlasts it.
        particles.m_bursts.push_back({0.0f, look.m_count});
        particles.m_startLifetime = {0.35f, 0.6f};
        // The table gives the upper limits. For snow, speeds run from 3 to 6 and sizes from 0.54
        // to 0.9.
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

}  // namespace

// The name is not captured. It travels in the template, and DecorateEffect reads it back from the
// object to choose the look.
engine::Template Effect(const std::string& name_, bool dressed_) {
    return {name_, [dressed_](engine::GameObject& root_) {
                // Scheduled before anything else and for every effect, so one without particles,
                // undressed or in calm motion, still goes away. A dressed burst may be removed
                // sooner by its ParticleKill.
                engine::Runtime::Instance->Destroy(root_, T::kEffectLifetime);
                // Calm motion keeps the event (a break, a weather change) and leaves out the burst.
                if (dressed_ && !lf::PlayOptions::MotionReduced()) {
                    DecorateEffect(root_);
                }
            }};
}

// The hoof effect takes the same dressed_ flag, so an undressed caribou throws undressed effects
// too. It is captured by value because the returned template outlives this call.
engine::Template Caribou(bool dressed_) {
    const engine::Template hoof = Effect("Hoof", dressed_);
    return {"Caribou", [dressed_, hoof](engine::GameObject& root_) {
                root_.SetLayer(L::kCaribouLayer);
                root_.GetTransform().SetLocalScale(
                    {T::kCaribouScale, T::kCaribouScale, T::kCaribouScale});
                auto* body = root_.AddComponent<engine::Rigidbody2D>();
                // Waits in place until launched; straight flight, no spin, no drag.
                body->SetBodyType(engine::BodyType2D::Kinematic);
                body->SetMass(T::kCaribouMass);
                body->SetGravityScale(0.0f);
                body->SetFreezeRotation(true);
                // No size is set here, unlike for the block and grass boxes, so the collider keeps
                // its default size under the root's scale.
                auto* box = root_.AddComponent<engine::BoxCollider2D>();
                // Fully elastic, so the solver reflects and the bounce rule only evens the speed.
                box->SetBounciness(1.0f);
                box->SetFriction(0.0f);
                auto* caribou = root_.AddComponent<lf::Caribou>();
                caribou->m_speed = T::kCaribouSpeed;
                caribou->m_health = T::kCaribouHealth;
                caribou->m_maxHits = T::kCaribouMaxWallHits;
                caribou->m_maxStoneHits = T::kCaribouMaxStoneHits;
                caribou->m_hoofParticle = hoof;
                if (dressed_) {
                    DecorateCaribou(root_);
                }
            }};
}

// The objects are named "Brick", not "Block", so a search by name has to use that. All three burst
// templates are made once here and copied into each block that is built.
engine::Template Block(bool dressed_) {
    const engine::Template snow = Effect("SnowBurst", dressed_);
    const engine::Template ice = Effect("IceBurst", dressed_);
    const engine::Template slush = Effect("SlushBurst", dressed_);
    return {"Brick", [dressed_, snow, ice, slush](engine::GameObject& root_) {
                root_.AddComponent<engine::BoxCollider2D>()->SetSize(T::kBlockSize);
                root_.AddComponent<lf::Raycaster>();
                auto* block = root_.AddComponent<lf::Block>();
                block->m_blockMask = L::kFallSupportMask;
                block->m_snowParticle = snow;
                block->m_iceParticle = ice;
                block->m_slushParticle = slush;
                // Must stay after lf::Block is added, since DecorateBlock fills in that
                // component's sprites.
                if (dressed_) {
                    DecorateBlock(root_);
                }
            }};
}

engine::Template Grass(bool dressed_) {
    const engine::Template crumbs = Effect("GrassBurst", dressed_);
    return {"Grass", [dressed_, crumbs](engine::GameObject& root_) {
                root_.SetLayer(L::kGrassLayer);
                auto* box = root_.AddComponent<engine::BoxCollider2D>();
                box->SetSize(T::kGrassSize);
                // A trigger reports overlaps without pushing back, so the caribou can cross grass
                // without being turned aside.
                box->SetIsTrigger(true);
                root_.AddComponent<lf::Raycaster>();
                root_.AddComponent<lf::Grass>()->m_grassParticle = crumbs;
                if (dressed_) {
                    DecorateGrass(root_);
                }
            }};
}

// Takes no dressed_ flag because it has nothing to draw. Its box is a trigger, so it notices what
// enters and does not bounce it back.
engine::Template DeadZone() {
    return {"DeadZone", [](engine::GameObject& root_) {
                root_.SetLayer(L::kDeadZoneLayer);
                auto* box = root_.AddComponent<engine::BoxCollider2D>();
                box->SetSize(T::kDeadZoneSize);
                box->SetIsTrigger(true);
                root_.AddComponent<lf::Deadzone>();
            }};
}

}  // namespace scenes::PlayTemplates

#include "scenes/WeatherEffects.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "lumenfold/effects/ParticleKill.h"
#include "lumenfold/effects/RainSpawner.h"
#include "scenes/LevelTuning.h"

namespace scenes {
namespace {

// Scene values: world units, seconds and draw order.
constexpr int kOrderWeather = 18;       // over the board, under the foreground strip
constexpr float kTopMargin = 0.5f;      // emitters sit just above the view
constexpr float kEffectSeconds = 1.9f;  // inside the effect copy's own 2 s limit
constexpr float kEmitSeconds = 0.9f;    // bursts stop early so every flake ends in time
constexpr float kBurstStep = 0.1f;
constexpr float kDropFallSeconds = 0.8f;  // a drop crosses the view in this long
constexpr engine::Vec2 kDropArt{0.7f, 0.7f};

// Falls straight down; removed with the spawner it hangs from.
class FallingDrop : public engine::Component {
public:
    engine::Vec2 m_velocity;  // world units per second

    void Update() override { GetTransform().Translate(m_velocity * engine::Time::DeltaTime()); }
};

// Places the copy where the weather shows, whatever position it was made at.
class WeatherAnchor : public engine::Component {
public:
    engine::Vec3 m_position;

    void Awake() override { GetTransform().SetPosition(m_position); }
};

struct Flurry {
    const char* m_art;
    int m_emitters;           // across the view's width
    int m_perBurst;           // flakes per emitter and burst
    engine::Vec2 m_size;      // world size range of one flake
    engine::Vec2 m_lifetime;  // seconds
    engine::Vec2 m_travel;    // share of the view's height covered in a lifetime
    float m_spread;           // degrees
    float m_gravity;          // share of the view's height per second squared
};

engine::Rect View() {
    if (const engine::Camera* camera = engine::Camera::Main()) {
        return camera->WorldBounds();
    }
    const float half = LevelTuning::kBoardHalfWidth;
    return {-half, -half, 2.0f * half, 2.0f * half};
}

// RainSpawner lowers its band on tall phone shapes; lifting it as much first keeps the
// drops starting above the view on every screen.
float RainBandLift() {
    const engine::Camera* camera = engine::Camera::Main();
    const float aspect = camera != nullptr ? camera->Aspect() : 0.0f;
    if (aspect == 9.0f / 16.0f) {
        return lf::RainSpawner::kDropOn9By16;
    }
    return aspect == 2.0f / 3.0f ? lf::RainSpawner::kDropOn2By3 : 0.0f;
}

void AddParticles(engine::GameObject& object_, const Flurry& look_, float height_) {
    auto& particles = *object_.AddComponent<engine::ParticleSystem>();
    particles.m_sprite = engine::MakeSprite(std::string("art/") + look_.m_art, {1.0f, 1.0f});
    particles.m_duration = kEffectSeconds;
    particles.m_rateOverTime = 0.0f;
    for (float t = 0.0f; t <= kEmitSeconds + 1e-4f; t += kBurstStep) {
        particles.m_bursts.push_back({t, look_.m_perBurst});
    }
    particles.m_maxParticles = 400;
    particles.m_startLifetime = {look_.m_lifetime.x, look_.m_lifetime.y};
    const float life = 0.5f * (look_.m_lifetime.x + look_.m_lifetime.y);
    particles.m_startSpeed = {look_.m_travel.x * height_ / life, look_.m_travel.y * height_ / life};
    particles.m_startSize = {look_.m_size.x, look_.m_size.y};
    particles.m_startRotation = {0.0f, 360.0f};
    particles.m_direction = {0.0f, -1.0f};
    particles.m_spreadDegrees = look_.m_spread;
    particles.m_gravity = {0.0f, -look_.m_gravity * height_};
    particles.m_colorOverLife = {engine::Color::White(), engine::Color{1.0f, 1.0f, 1.0f, 0.0f}};
    particles.m_sortingOrder = kOrderWeather;
}

// One emitter on the copy itself (its clock for ParticleKill) and the rest as children
// spread evenly across the view.
void AddFlurry(engine::GameObject& root_, const Flurry& look_, const engine::Rect& view_) {
    AddParticles(root_, look_, view_.height);
    const float step = view_.width / static_cast<float>(look_.m_emitters);
    const float first = -0.5f * view_.width + 0.5f * step;
    for (int i = 0; i < look_.m_emitters; ++i) {
        const float x = first + static_cast<float>(i) * step;
        if (x * x < 0.25f * step * step) {
            continue;  // the copy's own emitter stands in the middle
        }
        engine::GameObject& emitter = engine::Runtime::Instance->CreateObject("Flurry");
        emitter.GetTransform().SetParent(&root_.GetTransform(), false);
        emitter.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
        AddParticles(emitter, look_, view_.height);
    }
    root_.AddComponent<lf::ParticleKill>();
}

engine::Template RainDrop(float fallSpeed_) {
    return {"RainDrop", [fallSpeed_](engine::GameObject& drop_) {
                auto& renderer = *drop_.AddComponent<engine::SpriteRenderer>();
                renderer.m_sprite = engine::MakeSprite("art/raindrop.svg", kDropArt);
                renderer.m_sortingOrder = kOrderWeather;
                drop_.AddComponent<FallingDrop>()->m_velocity = {0.0f, -fallSpeed_};
            }};
}

// Removes itself, drops and all, once m_duration is over.
void AddRain(engine::GameObject& object_, const engine::Rect& view_, int perFrame_) {
    auto& rain = *object_.AddComponent<lf::RainSpawner>();
    rain.m_spawnPerFrame = perFrame_;
    rain.m_range = {view_.x, view_.x + view_.width};
    rain.m_duration = kEffectSeconds;
    rain.m_rain = RainDrop(view_.height / kDropFallSeconds);
}

}  // namespace

void DecorateWeatherEffect(engine::GameObject& root_) {
    static const Flurry heavySnow{.m_art = "particle_snow.svg",
                                  .m_emitters = 7,
                                  .m_perBurst = 3,
                                  .m_size = {0.35f, 0.8f},
                                  .m_lifetime = {0.9f, 1.0f},
                                  .m_travel = {0.45f, 0.7f},
                                  .m_spread = 50.0f,
                                  .m_gravity = 0.0f};
    static const Flurry avalanche{.m_art = "particle_snow.svg",
                                  .m_emitters = 9,
                                  .m_perBurst = 4,
                                  .m_size = {0.8f, 1.6f},
                                  .m_lifetime = {0.8f, 1.0f},
                                  .m_travel = {0.3f, 0.5f},
                                  .m_spread = 25.0f,
                                  .m_gravity = 1.2f};
    static const Flurry slush{.m_art = "particle_slush.svg",
                              .m_emitters = 7,
                              .m_perBurst = 1,
                              .m_size = {0.4f, 0.7f},
                              .m_lifetime = {0.7f, 0.9f},
                              .m_travel = {0.7f, 0.9f},
                              .m_spread = 20.0f,
                              .m_gravity = 0.3f};
    constexpr int kRainPerFrame = 3;
    constexpr int kSleetPerFrame = 1;

    const std::string& name = root_.Name();
    const bool rain = name == "Rain";
    const Flurry* look = name == "HeavySnow"   ? &heavySnow
                         : name == "Avalanche" ? &avalanche
                         : name == "Slush"     ? &slush
                                               : nullptr;
    if (!rain && look == nullptr) {
        return;
    }
    const engine::Rect view = View();
    const float top = view.y + view.height + kTopMargin;
    const float centre = view.x + 0.5f * view.width;
    const float lift = RainBandLift();
    root_.AddComponent<WeatherAnchor>()->m_position = {centre, rain ? top + lift : top, 0.0f};
    if (rain) {
        AddRain(root_, view, kRainPerFrame);
        return;
    }
    AddFlurry(root_, *look, view);
    if (look == &slush) {
        // Sleet: a few drops among the slush.
        engine::GameObject& sleet = engine::Runtime::Instance->CreateObject("Sleet");
        sleet.GetTransform().SetParent(&root_.GetTransform(), false);
        sleet.GetTransform().SetLocalPosition({0.0f, lift, 0.0f});
        AddRain(sleet, view, kSleetPerFrame);
    }
}

}  // namespace scenes

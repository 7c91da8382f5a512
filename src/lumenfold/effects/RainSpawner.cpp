/*
 * Spawns a set number of drops each frame at random places along a horizontal line, and destroys
 * its own object when the timer runs out. Start shifts the line for two screen shapes and sets the
 * timer. Update spawns before it counts down, so even a duration of 0 gives one frame of rain.
 */
#include "lumenfold/effects/RainSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace lf {

void RainSpawner::Start() {
    if (const engine::Camera* camera = engine::Camera::Main()) {
        const float aspect = camera->Aspect();
        if (aspect == 9.0f / 16.0f) {
            GetTransform().Translate({0.0f, -kDropOn9By16, 0.0f});
        } else if (aspect == 2.0f / 3.0f) {
            GetTransform().Translate({0.0f, -kDropOn2By3, 0.0f});
        }
    }
    m_timer = m_duration;
}

void RainSpawner::Update() {
    engine::Runtime& runtime = *engine::Runtime::Instance;
    if (m_rain) {
        const float y = GetTransform().Position().y;
        engine::RandomStream& random = engine::Random::Effects();
        // The count is per frame, not per second: 1 at 60 frames a second makes about 60 drops a
        // second.
        for (int i = 0; i < m_spawnPerFrame; ++i) {
            // Drops only dress the screen: they draw from the effects' generator, so rain
            // never moves a forecast or a snowfall. Both draws every time, in this order.
            const float r = random.Value();
            const float x = random.Range(m_range.x, m_range.y);
            engine::GameObject& drop = runtime.Instantiate(
                m_rain, {x, y, 0.0f}, engine::Quaternion::Identity(), &GetTransform());
            // Mirrors about half the drops, so one template gives two looks.
            if (r < 0.5f) {
                engine::Vec3 scale = drop.GetTransform().LocalScale();
                scale.x = -scale.x;
                drop.GetTransform().SetLocalScale(scale);
            }
        }
    }
    m_timer -= engine::Time::DeltaTime();
    if (m_timer <= 0.0f) {
        runtime.Destroy(GetGameObject());
    }
}

}  // namespace lf

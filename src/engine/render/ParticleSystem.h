#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderable.h"

namespace engine {

// Short-lived sprites thrown from the object's position (snow puffs, ice
// chips, sparkles). Particles live in world space: moving the emitter does not
// drag the ones already out. Draws come from Random::Effects(), never from the
// generator of play, and a seed of it gives the same effect every run.
class ParticleSystem : public WorldRenderable {
public:
    struct MinMax {
        float m_min = 0.0f;
        float m_max = 0.0f;
    };
    struct Burst {
        float m_time = 0.0f;  // seconds into each cycle, from 0 up to the duration
        int m_count = 0;
    };
    struct ColorOverLife {
        Color m_start = Color::White();
        Color m_end = Color::White();
    };
    struct SizeOverLife {
        float m_start = 1.0f;
        float m_end = 1.0f;
    };
    struct Particle {
        Vec2 m_position;
        Vec2 m_velocity;
        float m_age = 0.0f;
        float m_lifetime = 0.0f;
        float m_size = 1.0f;
        float m_rotation = 0.0f;  // degrees, counter-clockwise in the world
    };

    float m_duration = 1.0f;  // seconds of one emission cycle
    bool m_looping = false;
    bool m_playOnAwake = true;
    MinMax m_startLifetime{1.0f, 1.0f};  // seconds
    MinMax m_startSpeed{1.0f, 1.0f};     // world units per second
    MinMax m_startSize{1.0f, 1.0f};      // a factor on the sprite's world size
    MinMax m_startRotation{0.0f, 0.0f};  // degrees
    Vec2 m_direction{0.0f, 1.0f};        // world direction of the cone's axis
    float m_spreadDegrees = 0.0f;        // full width of the cone; 360 throws all round
    Vec2 m_gravity;                      // world units per second squared
    float m_rateOverTime = 10.0f;        // particles per second while emitting
    std::vector<Burst> m_bursts;
    ColorOverLife m_colorOverLife;
    SizeOverLife m_sizeOverLife;
    SpritePtr m_sprite;
    int m_maxParticles = 100;  // new particles are skipped while this many live

    // Starts a cycle from its beginning; no effect while already playing.
    void Play();
    // Emits no more; particles already out live out their lifetime.
    void Stop() { m_emitting = false; }
    void Clear() { m_particles.clear(); }
    bool IsPlaying() const { return m_emitting; }
    bool IsAlive() const { return m_emitting || !m_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    float Duration() const { return m_duration; }
    const std::vector<Particle>& Particles() const { return m_particles; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Emit(DrawList& list_, const Camera& camera_) const override;

private:
    // Emits what the rate and the bursts owe over [from_, to_), or [from_, to_] when closed_.
    void EmitOver(float from_, float to_, bool closed_);
    void Spawn(int count_);

    std::vector<Particle> m_particles;
    bool m_emitting = false;
    float m_time = 0.0f;       // seconds into the current cycle
    double m_rateCarry = 0.0;  // fractions of a particle owed by the rate
    mutable bool m_warnedNoSprite = false;
};

}  // namespace engine

/*
 * Simulates short-lived particles and turns them into sprite commands. Update first ages, moves
 * and removes living particles, then hands the elapsed slice of the emission cycle to EmitOver,
 * which works out a count for Spawn. Because spawning comes last, a new particle keeps its
 * starting position until the next Update. Emit leaves the particles untouched and derives colour
 * and size from their age.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {
// Float ticks add up to a hair under a round time or count.
constexpr float kTimeEpsilon = 1e-5f;
constexpr double kCountEpsilon = 1e-4;
}  // namespace

// Living particles are kept on a restart. To start over in mid-cycle, call Stop first.
void ParticleSystem::Play() {
    if (m_emitting) {
        return;
    }
    m_emitting = true;
    m_time = 0.0f;
    m_rateCarry = 0.0;
}

void ParticleSystem::OnEnable() {
    if (m_playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    const float dt = Time::DeltaTime();
    for (Particle& p : m_particles) {
        p.m_age += dt;
        // Velocity changes before position, so a tick's gravity already counts in that tick's
        // move.
        p.m_velocity += m_gravity * dt;
        p.m_position += p.m_velocity * dt;
    }
    std::erase_if(m_particles, [](const Particle& p_) { return p_.m_age >= p_.m_lifetime; });

    if (!m_emitting) {
        return;
    }
    float to = m_time + dt;
    if (m_looping) {
        // A cycle shorter than a tick would fire its bursts every tick for nothing.
        const float cycle = std::max(m_duration, dt);
        // Splits a tick that crosses the end of a cycle. With a duration of 1, m_time 0.9 and dt
        // 0.3, it emits over 0.9 to 1.0 here, then 0 to 0.2 below.
        while (to >= cycle - kTimeEpsilon) {
            EmitOver(m_time, cycle, false);
            m_time = 0.0f;
            // The epsilon can end a cycle slightly early, which would leave a tiny negative time
            // without the max.
            to = std::max(0.0f, to - cycle);
        }
        EmitOver(m_time, to, false);
        m_time = to;
        return;
    }
    const bool last = to >= m_duration - kTimeEpsilon;
    // The final slice stops at the duration, so a long tick owes no extra particles, and it is
    // closed so that a burst at the very end still fires. The max keeps the slice from running
    // backwards if m_duration was shortened during play.
    EmitOver(m_time, last ? std::max(m_duration, m_time) : to, last);
    m_time = to;
    if (last) {
        m_emitting = false;
    }
}

void ParticleSystem::EmitOver(float from_, float to_, bool closed_) {
    int count = 0;
    for (const Burst& b : m_bursts) {
        if (b.m_time >= from_ && (b.m_time < to_ || (closed_ && b.m_time <= to_))) {
            count += std::max(0, b.m_count);
        }
    }
    if (m_rateOverTime > 0.0f && to_ > from_) {
        m_rateCarry += static_cast<double>(m_rateOverTime) * static_cast<double>(to_ - from_);
        // A carry of 0.99999 counts as one whole particle and leaves -0.00001, so the early
        // rounding is paid back later.
        const double whole = std::floor(m_rateCarry + kCountEpsilon);
        m_rateCarry -= whole;
        count += static_cast<int>(whole);
    }
    Spawn(count);
}

void ParticleSystem::Spawn(int count_) {
    // Particles over the limit are dropped, not owed for later. The room is negative if
    // m_maxParticles was lowered below the living count, which the next check covers.
    count_ = std::min(count_, m_maxParticles - ParticleCount());
    if (count_ <= 0) {
        return;
    }
    const Vec2 origin = GetTransform().Position().XY();
    // Only the direction counts, not its length; a zero vector gives angle 0, along positive x.
    const float axis = std::atan2(m_direction.y, m_direction.x);
    const float halfSpread = m_spreadDegrees * 0.5f;
    RandomStream& random = Random::Effects();
    for (int i = 0; i < count_; ++i) {
        // One fixed order of draws per particle keeps a seed's effect stable.
        Particle p;
        p.m_position = origin;
        p.m_lifetime = random.Range(m_startLifetime.m_min, m_startLifetime.m_max);
        const float speed = random.Range(m_startSpeed.m_min, m_startSpeed.m_max);
        p.m_size = random.Range(m_startSize.m_min, m_startSize.m_max);
        p.m_rotation = random.Range(m_startRotation.m_min, m_startRotation.m_max);
        // A spread of 90 degrees draws from -45 to 45 around the axis.
        const float angle = axis + random.Range(-halfSpread, halfSpread) * kDegToRad;
        p.m_velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        m_particles.push_back(p);
    }
}

void ParticleSystem::Emit(DrawList& list_, const Camera& camera_) const {
    if (m_particles.empty()) {
        return;
    }
    if (!m_sprite) {
        if (!m_warnedNoSprite) {
            // Warns once per component, not every frame.
            m_warnedNoSprite = true;
            LogWarning("ParticleSystem on '" + GetGameObject().Name() +
                       "' has no sprite; nothing is drawn");
        }
        return;
    }
    const float ppu = camera_.PixelsPerUnit();
    for (const Particle& p : m_particles) {
        // A zero lifetime counts as the end of life, which avoids dividing by zero.
        const float life = p.m_lifetime > 0.0f ? Clamp01(p.m_age / p.m_lifetime) : 1.0f;
        const Color color = Color::Lerp(m_colorOverLife.m_start, m_colorOverLife.m_end, life);
        const float size = p.m_size * Lerp(m_sizeOverLife.m_start, m_sizeOverLife.m_end, life);
        const float w = m_sprite->m_size.x * size * ppu;
        const float h = m_sprite->m_size.y * size * ppu;
        if (color.a <= 0.0f || w <= 0.0f || h <= 0.0f) {
            continue;
        }
        // The particle's position is where the pivot lands: with a height of 40 and a pivot y of
        // 0.25, the top edge lies 30 pixels above it.
        const Vec2 at = camera_.WorldToWindowPoint(p.m_position);
        DrawCommand& cmd = list_.m_commands.emplace_back();
        cmd.m_kind = DrawCommand::Kind::Sprite;
        // The pivot counts from the bottom left; window rows grow downwards.
        cmd.m_dest = {at.x - w * m_sprite->m_pivot.x, at.y - h * (1.0f - m_sprite->m_pivot.y), w,
                      h};
        // Particles turn counter-clockwise and draw commands clockwise, hence the sign.
        cmd.m_rotation = -p.m_rotation;
        cmd.m_color = color;
        cmd.m_sprite = m_sprite->m_path;
    }
}

}  // namespace engine

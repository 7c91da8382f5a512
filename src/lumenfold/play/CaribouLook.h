#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "lumenfold/play/Block.h"

namespace engine {
class SpriteRenderer;
}

namespace lf {

// How the caribou of a move looks, on its own object beside the Caribou: a soft light under it
// and a glow while it waits, so the one you play stands out; in flight it turns toward where
// it goes, squashes at each bounce and leaves a faint trail, and the blocks it hits flash
// (a break shakes the screen a little). It only draws: the body, its size and its path are
// the Caribou's. Calm motion leaves out the shake, the squash, the trail and the pulsing, and
// a hit shows as a still tint instead of a flash.
class CaribouLook : public engine::Component {
public:
    static constexpr float kSquashSeconds = 0.14f;
    static constexpr float kSquash = 0.28f;  // share the picture flattens at the hit
    static constexpr int kTrailEvery = 3;    // ticks between trail puffs
    static constexpr float kTrailSeconds = 0.32f;
    static constexpr float kFlashSeconds = 0.16f;
    static constexpr float kStillFlashAlpha = 0.6f;
    static constexpr float kShakeSeconds = 0.22f;
    static constexpr float kShake = 0.28f;  // world units at the start of a shake

    engine::Handle<engine::GameObject> m_picture;  // child: the caribou art, turned and squashed
    engine::Handle<engine::GameObject> m_glow;     // child: shown while waiting
    engine::Handle<engine::GameObject> m_light;    // child: the pool of light under it
    engine::SpritePtr m_waiting;                   // with its ground shadow
    engine::SpritePtr m_flying;                    // without
    engine::SpritePtr m_trail;
    engine::SpritePtr m_flash;  // laid over a block that is hit
    int m_trailOrder = 0;
    int m_flashOrder = 0;

    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision_) override;
    void OnTriggerEnter2D(engine::Collider2D& other_) override;

    // Turn of the picture, degrees, and whether it faces left, for a flight along velocity_.
    static float TurnFor(engine::Vec2 velocity_, bool& mirrored_);
    float Squash() const { return m_squash; }
    int Flashes() const { return m_flashes; }
    int Shakes() const { return m_shakes; }

private:
    void Hit(engine::GameObject& other_, bool solid_);
    void Puff();
    void WatchBlocks(bool flying_);
    void Flash(engine::Vec2 at_);

    struct BlockSeen {
        bool m_dead = false;
        BlockState m_state = BlockState::Snow;
        int m_hits = 0;
    };

    float m_squash = 0.0f;  // seconds of squash left
    int m_ticks = 0;
    int m_flashes = 0;
    int m_shakes = 0;
    std::vector<BlockSeen> m_blocks;  // the board as the last frame left it
};

// Fades a dressing object out over its life, growing or shrinking it (or holds it still), then
// removes it.
class FadeAway : public engine::Component {
public:
    float m_seconds = 0.3f;
    float m_endScale = 0.4f;
    float m_startAlpha = 1.0f;
    bool m_still = false;  // held as made for its life, then removed

    void Update() override;

private:
    float m_age = 0.0f;
    float m_startScale = 0.0f;
};

// A short shake of the picture (never of the view the field is built on).
class ScreenShake : public engine::Component {
public:
    // Starts or renews a shake on the main camera.
    static void Kick(float strength_, float seconds_);

    void Update() override;
    void OnDisable() override;

private:
    float m_strength = 0.0f;
    float m_seconds = 0.0f;
    float m_left = 0.0f;
};

}  // namespace lf

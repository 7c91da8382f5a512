/*
 * Gives the caribou and its hits their pictures while only reading the state of play.
 * CaribouLook::Update picks the waiting or flying look, turns and squashes the picture, drops
 * trail puffs, and compares the manager's blocks with those it last saw to place flashes and start
 * a shake. Contacts restart the squash and flash stone. Puffs and flashes are objects of their own
 * that FadeAway ages and destroys, and ScreenShake sits on the main camera and moves its draw
 * offset. Reduced motion drops squash, trail and shake and holds flashes still.
 */
#include "lumenfold/play/CaribouLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/FieldMarkers.h"
#include "lumenfold/play/GameManager.h"

namespace lf {

namespace {

// Null stands both for an object that is gone and for one without a renderer, so callers need a
// single test.
engine::SpriteRenderer* RendererOf(const engine::Handle<engine::GameObject>& object_) {
    engine::GameObject* o = object_.Get();
    return o != nullptr ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void Show(const engine::Handle<engine::GameObject>& object_, bool shown_) {
    if (engine::GameObject* o = object_.Get(); o != nullptr && o->ActiveSelf() != shown_) {
        o->SetActive(shown_);
    }
}

// Makes a free object, not a child of the caribou, so it stays where the hit was and does not move
// with the flight. FadeAway removes it when its time is up, so callers need not keep it. The alpha
// goes to both renderer and fade so that the fade starts from what is first drawn.
engine::GameObject& Dressing(const char* name_, const engine::SpritePtr& sprite_, engine::Vec2 at_,
                             float degrees_, int order_, float seconds_, float endScale_,
                             float alpha_) {
    engine::GameObject& o = engine::Runtime::Instance->CreateObject(name_);
    o.GetTransform().SetPosition({at_.x, at_.y, 0.0f});
    o.GetTransform().SetLocalEulerZ(degrees_);
    auto& renderer = *o.AddComponent<engine::SpriteRenderer>();
    renderer.m_sprite = sprite_;
    renderer.m_sortingOrder = order_;
    renderer.m_color.a = alpha_;
    auto& fade = *o.AddComponent<FadeAway>();
    fade.m_seconds = seconds_;
    fade.m_endScale = endScale_;
    fade.m_startAlpha = alpha_;
    return o;
}

}  // namespace

float CaribouLook::TurnFor(engine::Vec2 velocity_, bool& mirrored_) {
    mirrored_ = velocity_.x < 0.0f;
    if (velocity_.Length() <= 0.0f) {
        return 0.0f;
    }
    // Drawn facing right: a caribou going left is mirrored, so it never flies on its back.
    const float degrees = std::atan2(velocity_.y, std::fabs(velocity_.x)) * engine::kRadToDeg;
    // The absolute x keeps the angle between -90 and 90 degrees, and mirroring reverses the sense
    // of the turn. A velocity of (-1, 1) gives -45 with mirrored_ true, which points the flipped
    // picture up and to the left.
    return mirrored_ ? -degrees : degrees;
}

void CaribouLook::Update() {
    const Caribou* caribou = GetGameObject().GetComponent<Caribou>();
    if (caribou == nullptr) {
        return;
    }
    const bool flying = caribou->m_inPlay;
    // Runs before the picture is checked and also while waiting, so the record of the blocks stays
    // current and flashes do not depend on the picture.
    WatchBlocks(flying);
    const bool still = PlayOptions::MotionReduced();
    Show(m_light, !flying);
    Show(m_glow, !flying);
    engine::GameObject* picture = m_picture.Get();
    engine::SpriteRenderer* art = RendererOf(m_picture);
    if (picture == nullptr || art == nullptr) {
        return;
    }
    if (!flying) {
        art->m_sprite = m_waiting;
        art->m_flipX = false;
        picture->GetTransform().SetLocalEulerZ(0.0f);
        picture->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        // A slow breath of the glow draws the eye to the one about to fly; a pause holds it.
        engine::SpriteRenderer* glow = RendererOf(m_glow);
        if (glow != nullptr && GameManager::CurrentState() == GameState::GAME) {
            const double t = engine::Time::Now();
            // The breath swings between 0.4 and 1.0, about once in two seconds; with reduced
            // motion it rests at 0.85.
            glow->m_color.a = still ? 0.85f : 0.7f + 0.3f * static_cast<float>(std::sin(t * 3.0));
        }
        return;
    }
    art->m_sprite = m_flying;
    engine::Vec2 velocity;
    if (const engine::Rigidbody2D* body = caribou->m_rigidbody.Get()) {
        velocity = body->Velocity();
    }
    bool mirrored = false;
    const float turn = TurnFor(velocity, mirrored);
    // A caribou with no velocity keeps its last turn and flip; TurnFor would give 0 and false and
    // snap it round to face right.
    if (velocity.Length() > 0.0f) {
        art->m_flipX = mirrored;
        picture->GetTransform().SetLocalEulerZ(turn);
    }
    float squash = 0.0f;
    if (still) {
        m_squash = 0.0f;  // a bounce shows in the turn of the picture alone
    } else if (m_squash > 0.0f) {
        m_squash = std::max(0.0f, m_squash - engine::Time::DeltaTime());
        // Falls evenly from kSquash to 0 as the timer runs out, so halfway through it is half of
        // kSquash.
        squash = kSquash * m_squash / kSquashSeconds;
    }
    // The picture widens by 0.6 of what it loses in height: a squash of 0.2 gives 1.12 by 0.8. At
    // 0 this also restores the plain scale.
    picture->GetTransform().SetLocalScale({1.0f + squash * 0.6f, 1.0f - squash, 1.0f});
    // The count comes first in the test so that it advances on every flying frame, even those that
    // may not leave a puff.
    if (++m_ticks % kTrailEvery == 0 && velocity.Length() > 0.0f && !still) {
        Puff();
    }
}

void CaribouLook::Puff() {
    if (!m_trail || engine::Runtime::Instance == nullptr) {
        return;
    }
    const engine::Vec3 at = GetTransform().Position();
    engine::GameObject& puff =
        Dressing("TrailPuff", m_trail, at.XY(), 0.0f, m_trailOrder, kTrailSeconds, 0.3f, 0.55f);
    // The puff takes the caribou's present size, which shrinks with damage. It has to be set
    // before the first FadeAway::Update, which takes it as the starting scale.
    const float s = GetTransform().LocalScale().x;
    puff.GetTransform().SetLocalScale({s, s, 1.0f});
}

void CaribouLook::OnCollisionEnter2D(const engine::Collision2D& collision_) {
    if (collision_.m_gameObject != nullptr) {
        Hit(*collision_.m_gameObject, true);
    }
}

void CaribouLook::OnTriggerEnter2D(engine::Collider2D& other_) {
    // Grass is a trigger too, so anything without a Block is left out here.
    if (other_.GetGameObject().GetComponent<Block>() != nullptr) {
        Hit(other_.GetGameObject(), false);
    }
}

void CaribouLook::Hit(engine::GameObject& other_, bool solid_) {
    const Block* block = other_.GetComponent<Block>();
    if (block == nullptr && other_.GetComponent<Wall>() == nullptr) {
        return;
    }
    // Passing through snow is no bounce.
    if (solid_) {
        // A new bounce restarts the squash at full instead of adding to what is left.
        m_squash = kSquashSeconds;
    }
    // A block that changes is seen by WatchBlocks; stone never does, so its knock flashes here.
    if (block != nullptr && block->m_stone) {
        Flash(other_.GetTransform().Position().XY());
    }
}

void CaribouLook::Flash(engine::Vec2 at_) {
    if (!m_flash || engine::Runtime::Instance == nullptr) {
        return;
    }
    ++m_flashes;
    if (PlayOptions::MotionReduced()) {
        // The hit still shows, as a brief tint that neither grows nor fades.
        engine::GameObject& tint = Dressing("HitFlash", m_flash, at_, 0.0f, m_flashOrder,
                                            kFlashSeconds, 1.0f, kStillFlashAlpha);
        // FadeAway then leaves scale and alpha alone and only waits out the time before it
        // destroys the tint.
        tint.GetComponent<FadeAway>()->m_still = true;
        return;
    }
    Dressing("HitFlash", m_flash, at_, 0.0f, m_flashOrder, kFlashSeconds, 1.08f, 0.85f);
}

// The Caribou may break a block before this hears of the contact (and then it never does), so
// the blocks are compared frame to frame instead.
void CaribouLook::WatchBlocks(bool flying_) {
    const GameManager* manager = GameManager::Instance;
    if (manager == nullptr) {
        return;
    }
    const std::vector<Block*> blocks = manager->Blocks();
    bool broke = false;
    // While the caribou waits, or when the number of blocks has changed, the blocks are recorded
    // but not compared, so a change of board does not flash all over. Equal sizes also make
    // m_blocks[i] valid in the loop.
    const bool same = flying_ && blocks.size() == m_blocks.size();
    for (size_t i = 0; i < blocks.size() && same; ++i) {
        const Block& b = *blocks[i];
        const BlockSeen& was = m_blocks[i];
        if (b.m_dead == was.m_dead && b.m_state == was.m_state && b.m_hits == was.m_hits) {
            continue;
        }
        Flash(b.GetTransform().Position().XY());
        // Only the step from whole to dead counts as a break, and several breaks in one frame
        // still give one shake.
        broke = broke || (b.m_dead && !was.m_dead);
    }
    // The record is renewed after the comparison, so each change flashes once.
    m_blocks.resize(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        m_blocks[i] = {blocks[i]->m_dead, blocks[i]->m_state, blocks[i]->m_hits};
    }
    if (broke && !PlayOptions::MotionReduced()) {
        ++m_shakes;
        ScreenShake::Kick(kShake, kShakeSeconds);
    }
}

void FadeAway::Update() {
    engine::Transform& t = GetTransform();
    // Age 0 marks the first tick, when the maker has already set the size. If that tick has no
    // length the scale is read again, which does no harm as k is still 0 and the scale unchanged.
    if (m_age == 0.0f) {
        m_startScale = t.LocalScale().x;
    }
    m_age += engine::Time::DeltaTime();
    // The floor of 0.01 avoids dividing by zero when no duration is given, and k stops at 1.
    const float k = std::min(1.0f, m_age / std::max(0.01f, m_seconds));
    if (m_still) {
        if (k >= 1.0f) {
            engine::Runtime::Instance->Destroy(GetGameObject());
        }
        return;
    }
    // Halfway through, an end scale of 0.3 gives 0.65 of the starting size, and a starting alpha
    // of 0.55 has dropped to 0.275.
    const float scale = m_startScale * (1.0f + (m_endScale - 1.0f) * k);
    t.SetLocalScale({scale, scale, 1.0f});
    if (auto* renderer = GetGameObject().GetComponent<engine::SpriteRenderer>()) {
        renderer->m_color.a = m_startAlpha * (1.0f - k);
    }
    if (k >= 1.0f) {
        engine::Runtime::Instance->Destroy(GetGameObject());
    }
}

void ScreenShake::Kick(float strength_, float seconds_) {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    ScreenShake* shake = camera->GetGameObject().GetComponent<ScreenShake>();
    if (shake == nullptr) {
        shake = camera->GetGameObject().AddComponent<ScreenShake>();
    }
    // Overlapping kicks do not add up: the stronger one holds and the time starts afresh. With 0.3
    // still running, a kick of 0.1 keeps 0.3; once a shake has run out its old strength counts as
    // 0.
    shake->m_strength = std::max(shake->m_left > 0.0f ? shake->m_strength : 0.0f, strength_);
    shake->m_seconds = seconds_;
    shake->m_left = seconds_;
}

void ScreenShake::Update() {
    engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>();
    if (camera == nullptr) {
        return;
    }
    if (m_left <= 0.0f) {
        // The offset belongs to this component while it is enabled: it is written back to zero on
        // every tick without a shake.
        camera->m_drawOffset = {};
        return;
    }
    m_left = std::max(0.0f, m_left - engine::Time::DeltaTime());
    // The range shrinks with the time left, so half the time gives half the strength and the last
    // step ends at no offset.
    const float k = m_strength * m_left / std::max(0.01f, m_seconds);
    engine::RandomStream& random = engine::Random::Effects();
    camera->m_drawOffset = {random.Range(-k, k), random.Range(-k, k)};
}

void ScreenShake::OnDisable() {
    if (engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>()) {
        // Update no longer runs once this is disabled, so a shake cut short would otherwise leave
        // the camera's picture shifted.
        camera->m_drawOffset = {};
    }
}

}  // namespace lf

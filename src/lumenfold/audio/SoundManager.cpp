/*
 * Plays short sound effects from a fixed set of slots and limits how many copies of each one
 * overlap. Awake makes one object the shared instance and points the FieldSounds hook at it, so a
 * sound raised in play goes through SlotOf and PlayGameSound to PlaySound. PlaySound starts a
 * PlayCopy routine, which raises the slot's count, plays the clip, waits and lowers the count
 * again. That count is the state the copies share, so it has to be cleared whenever their routines
 * are cut short.
 */
#include "lumenfold/audio/SoundManager.h"

#include "lumenfold/play/PlaySound.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace lf {

const std::array<SoundManager::Sound SoundManager::*, SoundManager::kSlotCount>&
SoundManager::SlotFields() {
    // Slot(index) relies on this order, which also matches SoundId. A new slot needs its entry
    // here at the same position and a larger kSlotCount; an entry left out would become a null
    // member pointer at the end.
    static const std::array<Sound SoundManager::*, kSlotCount> fields = {
        &SoundManager::m_button,    &SoundManager::m_purchase,   &SoundManager::m_fail,
        &SoundManager::m_tick,      &SoundManager::m_crunch,     &SoundManager::m_woosh,
        &SoundManager::m_error,     &SoundManager::m_fox,        &SoundManager::m_squeak,
        &SoundManager::m_squeak2,   &SoundManager::m_balloon,    &SoundManager::m_damage,
        &SoundManager::m_pickup,    &SoundManager::m_avalanche,  &SoundManager::m_rain,
        &SoundManager::m_heavyRain, &SoundManager::m_stoneHit,   &SoundManager::m_snowHit,
        &SoundManager::m_iceHit,    &SoundManager::m_iceBreak,   &SoundManager::m_slushHit,
        &SoundManager::m_sizzle,    &SoundManager::m_churchbell, &SoundManager::m_dingding,
    };
    return fields;
}

namespace {

SoundManager::Sound SoundManager::*SlotOf(FieldSound sound_) {
    switch (sound_) {
        case FieldSound::Crunch:
            return &SoundManager::m_crunch;
        case FieldSound::StoneHit:
            return &SoundManager::m_stoneHit;
        case FieldSound::SnowHit:
            return &SoundManager::m_snowHit;
        case FieldSound::IceBreak:
            return &SoundManager::m_iceBreak;
        case FieldSound::SlushHit:
            return &SoundManager::m_slushHit;
        case FieldSound::IceHit:
            return &SoundManager::m_iceHit;
        case FieldSound::Avalanche:
            return &SoundManager::m_avalanche;
        case FieldSound::HeavyRain:
            return &SoundManager::m_heavyRain;
        case FieldSound::Rain:
            return &SoundManager::m_rain;
        // Shares the purchase slot, and with it that slot's count of playing copies.
        case FieldSound::ArticleFound:
            return &SoundManager::m_purchase;
    }
    // Reached only by a value outside the cases above.
    return &SoundManager::m_crunch;
}

}  // namespace

void SoundManager::Awake() {
    engine::Runtime& runtime = *engine::Runtime::Instance;
    // A second manager destroys its own object and leaves before touching Instance or the hook, so
    // the first one stays in charge.
    if (Instance != nullptr && Instance != this) {
        runtime.DestroyImmediate(GetGameObject());
        return;
    }
    Instance = this;
    // Captures nothing: PlayGameSound looks up Instance at each call, so the hook stays silent
    // once the manager is gone.
    FieldSounds::Play = [](FieldSound sound_) { PlayGameSound(SlotOf(sound_)); };
    TakeSource();
    runtime.DontDestroyOnLoad(GetGameObject());
}

void SoundManager::OnDisable() {
    // The copies' routines die with the object's activity; their counts must go with them.
    for (auto field : SlotFields()) {
        (this->*field).m_simultaneousPlayCount = 0;
    }
}

void SoundManager::OnDestroy() {
    // A duplicate destroyed in Awake also ends up here and must not clear the surviving manager's
    // pointer.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SoundManager::PlaySound(Sound& sound_, bool autoScaleVolume_, float maxVolumeScale_) {
    StartRoutine(PlayCopy(sound_, autoScaleVolume_, maxVolumeScale_));
}

engine::Routine SoundManager::PlayCopy(Sound& sound_, bool autoScaleVolume_,
                                       float maxVolumeScale_) {
    // At the default limit of 7, an eighth overlapping copy is dropped, not queued.
    if (sound_.m_simultaneousPlayCount >= m_maxSimultaneousSounds) {
        co_return;
    }
    ++sound_.m_simultaneousPlayCount;
    float volume = maxVolumeScale_;
    if (autoScaleVolume_) {
        // The count already includes this copy, so the first plays at full volume and the third at
        // a third of it.
        volume /= static_cast<float>(sound_.m_simultaneousPlayCount);
    }
    if (engine::AudioSource* source = m_audio.Get()) {
        source->PlayOneShot(sound_.m_clip, volume);
    }
    const float length = sound_.m_clip ? sound_.m_clip->Length() : 0.0f;
    // A 2 s clip gives its place back after 1.4 s, while its tail is still sounding. With no clip
    // the wait is 0 s, and the count still comes down.
    co_await engine::WaitSeconds{kReleaseFraction * length};
    --sound_.m_simultaneousPlayCount;
}

void SoundManager::FindSound(const std::string& sound_) {
    static const std::pair<const char*, Sound SoundManager::*> names[] = {
        {"button", &SoundManager::m_button},   {"unlock", &SoundManager::m_purchase},
        {"fail", &SoundManager::m_fail},       {"tick", &SoundManager::m_tick},
        {"crunch", &SoundManager::m_crunch},   {"icehit", &SoundManager::m_iceHit},
        {"snowhit", &SoundManager::m_snowHit},
    };
    for (const auto& [name, field] : names) {
        if (sound_ == name) {
            PlaySound(this->*field, true, 1.0f);
            return;
        }
    }
}

}  // namespace lf

#pragma once

#include <array>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "lumenfold/audio/AudioManager.h"

namespace lf {

// Short effects from named slots. Overlapping copies of one sound are limited, and each new
// copy plays quieter the more are already sounding.
class SoundManager : public AudioManager {
public:
    struct Sound {
        engine::AudioClipPtr m_clip;
        int m_simultaneousPlayCount = 0;  // copies counted as playing now
    };

    static inline SoundManager* Instance = nullptr;
    static constexpr int kSlotCount = 24;
    // A copy stops counting against the limit after this share of its clip.
    static constexpr float kReleaseFraction = 0.7f;

    int m_maxSimultaneousSounds = 7;

    Sound m_button;
    Sound m_purchase;
    Sound m_fail;
    Sound m_tick;
    Sound m_crunch;
    Sound m_woosh;
    Sound m_error;
    Sound m_fox;
    Sound m_squeak;
    Sound m_squeak2;
    Sound m_balloon;
    Sound m_damage;
    Sound m_pickup;
    Sound m_avalanche;
    Sound m_rain;
    Sound m_heavyRain;
    Sound m_stoneHit;
    Sound m_snowHit;
    Sound m_iceHit;
    Sound m_iceBreak;
    Sound m_slushHit;
    Sound m_sizzle;
    Sound m_churchbell;
    Sound m_dingding;

    // The slots in declaration order.
    static const std::array<Sound SoundManager::*, kSlotCount>& SlotFields();
    Sound& Slot(int index_) { return this->*SlotFields()[static_cast<size_t>(index_)]; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One copy, counted until kReleaseFraction of its clip has played.
    void PlaySound(Sound& sound_, bool autoScaleVolume_, float maxVolumeScale_);
    // By the name a control asks for, matched exactly; unknown names play nothing.
    void FindSound(const std::string& sound_);

private:
    engine::Routine PlayCopy(Sound& sound_, bool autoScaleVolume_, float maxVolumeScale_);
};

// Plays a named slot the way every game sound is played; silent when the scene has no
// sound manager (headless runs, tests).
inline void PlayGameSound(SoundManager::Sound SoundManager::*slot_) {
    if (SoundManager::Instance != nullptr) {
        SoundManager::Instance->PlaySound(SoundManager::Instance->*slot_, true, 1.0f);
    }
}

}  // namespace lf

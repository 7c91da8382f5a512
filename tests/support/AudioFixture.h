/*
 * Gives audio tests a recording device, generated clips and builders for the music manager, sound
 * manager and mute buttons. A test adds the objects it needs, lets the game code play, and then
 * reads Played() or the sprite a button shows. The audio statics are reset on both sides of a
 * test, so no manager carries over.
 */
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "lumenfold/audio/AudioStatics.h"
#include "lumenfold/audio/ButtonSpriteToggle.h"
#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/audio/MuteButton.h"
#include "lumenfold/audio/SoundManager.h"
#include "support/GameFixture.h"

namespace testsupport {

using engine::AudioClipPtr;

// Makes a mono clip at 8000 samples a second: 0.5 s gives 4000 samples, with any fraction cut off.
// A step of 0.2 radians per sample is a tone of about 255 Hz, at half of full volume.
inline AudioClipPtr Sine(const std::string& name_, float seconds_ = 1.0f) {
    constexpr int kRate = 8000;
    std::vector<float> samples(static_cast<size_t>(seconds_ * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.2f);
    }
    return std::make_shared<const engine::AudioClip>(name_, kRate, 1, std::move(samples));
}

// Clip names of the slots in order; a 1 s sine each.
inline const char* const kSlotNames[lf::SoundManager::kSlotCount] = {
    "button", "purchase",  "fail",     "tick",      "crunch",     "woosh",
    "error",  "fox",       "squeak",   "squeak2",   "balloon",    "damage",
    "pickup", "avalanche", "rain",     "heavyRain", "stoneHit",   "snowHit",
    "iceHit", "iceBreak",  "slushHit", "sizzle",    "churchbell", "dingding",
};

// A fresh recorder as the audio device and no managers kept from an earlier case.
class AudioGameTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lf::ResetAudioStatics();
        engine::AudioDevice::SetCurrent(&m_audio);
    }
    // The recorder stays installed while the base tears down, and is detached before this fixture
    // and its m_audio member are destroyed.
    void TearDown() override {
        EngineTest::TearDown();
        lf::ResetAudioStatics();
        engine::AudioDevice::SetCurrent(nullptr);
    }

    // Inside a scene build, so the fields are set before the manager wakes.
    lf::MusicManager& AddMusic(AudioClipPtr track_, std::vector<AudioClipPtr> tracks_) {
        auto* music = Rt().CreateObject("music").AddComponent<lf::MusicManager>();
        music->m_musicTrack = std::move(track_);
        music->m_tracks = std::move(tracks_);
        return *music;
    }

    // Clips named prefix_ + slot name, so a test can tell whose set played.
    lf::SoundManager& AddSounds(const std::string& prefix_ = "") {
        auto* sounds = Rt().CreateObject("sounds").AddComponent<lf::SoundManager>();
        for (int i = 0; i < lf::SoundManager::kSlotCount; ++i) {
            // With the prefix "menu_", slot 0 holds a clip called "menu_button". The names follow
            // slot order, so a change in that order must be made in kSlotNames too.
            sounds->Slot(i).m_clip = Sine(prefix_ + kSlotNames[i]);
        }
        return *sounds;
    }

    // The image and the sprite toggle go on before the mute button, so the components it works
    // with are already on the object when it is added.
    lf::MuteButton& AddMuteButton(bool music_) {
        engine::GameObject& object = Rt().CreateObject(music_ ? "music button" : "sound button");
        object.AddComponent<engine::Image>();
        auto* toggle = object.AddComponent<lf::ButtonSpriteToggle>();
        toggle->m_onSprite = m_onSprite;
        toggle->m_offSprite = m_offSprite;
        auto* button = object.AddComponent<lf::MuteButton>();
        button->m_music = music_;
        return *button;
    }

    static engine::SpritePtr Shown(const lf::MuteButton& button_) {
        return button_.GetGameObject().GetComponent<engine::Image>()->GetSprite();
    }

    // Refers to the recorder's own list, not a copy, so sounds played later show up in it as well.
    const std::vector<engine::AudioDevice::PlayRecord>& Played() const { return m_audio.Played(); }

    engine::HeadlessAudio m_audio;
    // The toggles are given these same pointers, so a test can compare Shown() directly with
    // either of them.
    engine::SpritePtr m_onSprite = engine::MakeSprite("ui/sound_on.svg");
    engine::SpritePtr m_offSprite = engine::MakeSprite("ui/sound_off.svg");
};

}  // namespace testsupport

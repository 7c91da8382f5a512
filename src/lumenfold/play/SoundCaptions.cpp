/*
 * Shows field sounds as short lines on a strip that hides itself again. Awake hooks into the
 * shared FieldSounds::Caption; a sound reported there reaches Show, which sets the text, places
 * the strip and starts a countdown in ticks that Update runs down.
 */
#include "lumenfold/play/SoundCaptions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/PlayOptions.h"

namespace lf {

void SoundCaptions::Awake() {
    if (engine::GameObject* strip = m_strip.Get()) {
        strip->SetActive(false);
        // The resting height is read once, and Show adds its offset to this stored value each
        // time, so raised lines never climb on top of each other.
        if (const auto* rect = strip->GetComponent<engine::RectTransform>()) {
            m_baseY = rect->m_anchoredPosition.y;
        }
    }
    // The hook keeps a Handle and checks it on each call, so a sound does nothing when the handle
    // no longer leads to a component.
    FieldSounds::Caption = [self = engine::Handle<SoundCaptions>(this)](FieldSound sound_) {
        if (SoundCaptions* captions = self.Get()) {
            captions->Show(sound_);
        }
    };
}

void SoundCaptions::OnDestroy() {
    FieldSounds::Caption = nullptr;
}

void SoundCaptions::Update() {
    // Hides the strip only on the step from 1 to 0; at rest the count stays 0 and the strip is
    // left alone.
    if (m_ticksLeft > 0 && --m_ticksLeft == 0) {
        if (engine::GameObject* strip = m_strip.Get()) {
            strip->SetActive(false);
        }
    }
}

void SoundCaptions::Show(FieldSound sound_) {
    engine::GameObject* strip = m_strip.Get();
    engine::Text* label = m_label.Get();
    if (!PlayOptions::Captions() || strip == nullptr || label == nullptr) {
        return;
    }
    label->SetText(GameTexts::Get(KeyOf(sound_)));
    if (auto* rect = strip->GetComponent<engine::RectTransform>()) {
        const engine::GameObject* other = m_makeWayFor.Get();
        const bool makeWay = other != nullptr && other->ActiveInHierarchy();
        rect->m_anchoredPosition.y = m_baseY + (makeWay ? m_makeWay : 0.0f);
    }
    strip->SetActive(true);
    // Restarting the count gives a new line its full time, even when it replaces one about to
    // vanish.
    m_ticksLeft = engine::Time::SecondsToTicks(m_seconds);
}

const char* SoundCaptions::KeyOf(FieldSound sound_) {
    switch (sound_) {
        case FieldSound::Crunch:
            return "captions.grass";
        case FieldSound::StoneHit:
            return "captions.stone";
        case FieldSound::SnowHit:
            return "captions.snow";
        case FieldSound::IceBreak:
            return "captions.ice_break";
        case FieldSound::SlushHit:
            return "captions.slush";
        case FieldSound::IceHit:
            return "captions.ice_sting";
        case FieldSound::Avalanche:
            return "captions.avalanche";
        case FieldSound::HeavyRain:
            return "captions.heavy_rain";
        case FieldSound::Rain:
            return "captions.rain";
        case FieldSound::ArticleFound:
            return "captions.article";
    }
    return "captions.snow";
}

}  // namespace lf

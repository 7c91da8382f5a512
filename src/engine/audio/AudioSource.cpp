/*
 * Turns a component's clip, volume, pitch and mute settings into numbered voices on the current
 * AudioDevice. The shared state is the voice ids: m_voice for the main clip, m_fadingVoice for the
 * one it replaces and m_oneShots for overlapping effects. Starting a sound hands the device one
 * effective volume; later changes go through ApplyVolume. Update moves a cross-fade along by the
 * frame time, so a fade progresses and ends only while Update is being called.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"

namespace engine {

AudioSource::~AudioSource() {
    StopAll();
}

// The scale has no upper cap, so a volume of 0.8 with a scale of 2 gives 1.6, and the device
// decides what to do above 1. A negative scale counts as 0.
float AudioSource::Effective(float scale_) const {
    return m_mute ? 0.0f : std::clamp(m_volume, 0.0f, 1.0f) * std::max(scale_, 0.0f);
}

float AudioSource::FadeIn() const {
    if (m_fadingVoice == 0 || m_fadeSeconds <= 0.0f) {
        return 1.0f;
    }
    // A quarter sine wave: halfway through, both gains are about 0.707, whose squares add up to 1,
    // so the loudness does not dip in the middle.
    return std::sin(std::clamp(m_fadeAt / m_fadeSeconds, 0.0f, 1.0f) * 1.5707964f);
}

float AudioSource::FadeOut() const {
    if (m_fadingVoice == 0 || m_fadeSeconds <= 0.0f) {
        return 0.0f;
    }
    return std::cos(std::clamp(m_fadeAt / m_fadeSeconds, 0.0f, 1.0f) * 1.5707964f);
}

void AudioSource::CrossFade(AudioClipPtr clip_, bool loop_, float seconds_) {
    AudioDevice& device = AudioDevice::Current();
    if (m_fadingVoice != 0) {
        device.Stop(m_fadingVoice);
        m_fadingVoice = 0;
    }
    m_clip = std::move(clip_);
    m_loop = loop_;
    // IsPlaying asks about the old voice, which is still in m_voice here. In each of these cases
    // Play cuts the old voice at once, and starts the new clip only if there is one and the source
    // is active.
    if (!IsPlaying() || seconds_ <= 0.0f || !m_clip || !IsActiveAndEnabled()) {
        Play();
        return;
    }
    // The old voice must move over before device.Play is called: FadeIn returns 1 while
    // m_fadingVoice is 0, and the new clip would start at full volume instead of silent.
    m_fadingVoice = m_voice;
    m_voice = 0;
    m_fadeSeconds = seconds_;
    m_fadeAt = 0.0f;
    m_appliedVolume = m_volume;
    m_appliedMute = m_mute;
    m_voice = device.Play(m_clip, Effective(FadeIn()), m_pitch, m_loop, false);
}

void AudioSource::Play() {
    AudioDevice& device = AudioDevice::Current();
    if (m_fadingVoice != 0) {
        device.Stop(m_fadingVoice);
        m_fadingVoice = 0;
    }
    if (m_voice != 0) {
        device.Stop(m_voice);
        m_voice = 0;
    }
    if (!m_clip || !IsActiveAndEnabled()) {
        return;
    }
    m_appliedVolume = m_volume;
    m_appliedMute = m_mute;
    m_voice = device.Play(m_clip, Effective(1.0f), m_pitch, m_loop, false);
}

void AudioSource::Stop() {
    if (m_fadingVoice != 0) {
        AudioDevice::Current().Stop(m_fadingVoice);
        m_fadingVoice = 0;
    }
    if (m_voice != 0) {
        AudioDevice::Current().Stop(m_voice);
        m_voice = 0;
    }
}

bool AudioSource::IsPlaying() const {
    return m_voice != 0 && AudioDevice::Current().IsPlaying(m_voice);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip_, float volumeScale_) {
    if (!clip_ || !IsActiveAndEnabled()) {
        return;
    }
    AudioDevice& device = AudioDevice::Current();
    // Finished one-shots are dropped here, so the list does not grow with each effect played.
    std::erase_if(m_oneShots,
                  [&device](const OneShot& shot_) { return !device.IsPlaying(shot_.m_voice); });
    ApplyVolume();
    const int voice = device.Play(clip_, Effective(volumeScale_), m_pitch, false, true);
    if (voice != 0) {
        m_oneShots.push_back(OneShot{voice, volumeScale_});
    }
}

void AudioSource::SetVolume(float volume_) {
    m_volume = std::clamp(volume_, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute_) {
    m_mute = mute_;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    // During a fade the gains change with m_fadeAt even when volume and mute do not, so a running
    // fade is never skipped.
    if (m_appliedVolume == m_volume && m_appliedMute == m_mute && m_fadingVoice == 0) {
        return;
    }
    m_appliedVolume = m_volume;
    m_appliedMute = m_mute;
    AudioDevice& device = AudioDevice::Current();
    if (m_voice != 0) {
        device.SetVolume(m_voice, Effective(FadeIn()));
    }
    if (m_fadingVoice != 0) {
        device.SetVolume(m_fadingVoice, Effective(FadeOut()));
    }
    for (const OneShot& shot : m_oneShots) {
        device.SetVolume(shot.m_voice, Effective(shot.m_scale));
    }
}

void AudioSource::Update() {
    // Scene code may write m_volume or m_mute directly; what plays follows within a tick.
    if (m_fadingVoice != 0) {
        m_fadeAt += Time::DeltaTime();
        if (m_fadeAt >= m_fadeSeconds) {
            AudioDevice::Current().Stop(m_fadingVoice);
            m_fadingVoice = 0;
            // With m_fadingVoice now 0 and the settings unchanged, ApplyVolume would return early
            // and leave the clip at its last fade gain, such as 0.988 after 0.9 of a 1 second
            // fade.
            m_appliedMute = !m_mute;  // forces the full volume onto the clip that stays
        }
    }
    ApplyVolume();
}

void AudioSource::StopAll() {
    // Disabling, destroying and the destructor can all come through here; once the ids are
    // cleared, later calls return without touching the device.
    if (m_voice == 0 && m_fadingVoice == 0 && m_oneShots.empty()) {
        return;
    }
    AudioDevice& device = AudioDevice::Current();
    Stop();
    for (const OneShot& shot : m_oneShots) {
        device.Stop(shot.m_voice);
    }
    m_oneShots.clear();
}

void AudioSource::OnDisable() {
    StopAll();
}

void AudioSource::OnDestroy() {
    StopAll();
}

}  // namespace engine

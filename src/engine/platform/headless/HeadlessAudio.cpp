#include "engine/platform/headless/HeadlessAudio.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {
namespace {
// Shared by every recorder, so a voice number kept from an earlier device never names a new
// device's voice.
int g_nextVoice = 1;
}  // namespace

int HeadlessAudio::Play(const AudioClipPtr& clip_, float volume_, float pitch_, bool loop_,
                        bool oneShot_) {
    if (!clip_) {
        return 0;
    }
    std::erase_if(m_voices, [this](const auto& entry_) { return !Alive(entry_.second); });
    const double now = Time::Now();
    // A silent game plays for hours on this recorder: keep the recent history, not all of it.
    if (m_played.size() >= kMaxRecords) {
        m_played.erase(m_played.begin(),
                       m_played.begin() + static_cast<std::ptrdiff_t>(kMaxRecords / 2));
    }
    m_played.push_back(PlayRecord{clip_->Name(), volume_, now, loop_, oneShot_});
    // A higher pitch plays the same samples faster.
    const double speed = pitch_ > 0.0f ? static_cast<double>(pitch_) : 1.0;
    const int voice = g_nextVoice++;
    const double length = static_cast<double>(clip_->Length()) / speed;
    m_voices[voice] = Voice{clip_->Name(), now, length, volume_, loop_};
    return voice;
}

void HeadlessAudio::Stop(int voice_) {
    m_voices.erase(voice_);
}

void HeadlessAudio::SetVolume(int voice_, float volume_) {
    if (auto it = m_voices.find(voice_); it != m_voices.end()) {
        it->second.m_volume = volume_;
    }
}

bool HeadlessAudio::Alive(const Voice& voice_) const {
    return voice_.m_loop || Time::Now() - voice_.m_start < voice_.m_length;
}

bool HeadlessAudio::IsPlaying(int voice_) const {
    auto it = m_voices.find(voice_);
    return it != m_voices.end() && Alive(it->second);
}

int HeadlessAudio::PlayingCount(const std::string& clip_) const {
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [&](const auto& entry_) {
            return Alive(entry_.second) && (clip_.empty() || entry_.second.m_clip == clip_);
        }));
}

float HeadlessAudio::VolumeOf(const std::string& clip_) const {
    // Voice numbers grow, so the last match is the latest.
    for (auto it = m_voices.rbegin(); it != m_voices.rend(); ++it) {
        if (it->second.m_clip == clip_ && Alive(it->second)) {
            return it->second.m_volume;
        }
    }
    return -1.0f;
}

}  // namespace engine

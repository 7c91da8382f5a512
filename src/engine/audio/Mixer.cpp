/*
 * Turns clips into 16-bit PCM at the output's rate and sums the playing voices into each block
 * asked for. Play and Prepare go through PcmFor, which caches one shared future per clip and
 * pitch; a voice holds that future until Render finds it ready and takes the samples. The cache
 * has no lock, so Play and Prepare belong on one thread, while m_mutex covers the voices shared
 * with the rendering thread. The limiter carries state from block to block, so blocks must be
 * rendered in order by one caller at a time.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Pitch is baked in at conversion, so keep the number of variants per clip small.
int PitchKey(float pitch_) {
    // NaN would pass through clamp, so it becomes pitch 1 first. Keys run from 10 to 400, and
    // pitches 1.0 and 1.004 share key 100.
    const float clamped = std::clamp(std::isfinite(pitch_) ? pitch_ : 1.0f, 0.1f, 4.0f);
    return static_cast<int>(std::lround(clamped * 100.0f));
}

float Volume(float volume_) {
    return std::isfinite(volume_) ? std::clamp(volume_, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

// Linear resampling is plenty for short effects and synthesised music.
std::vector<int16_t> Mixer::ConvertClip(const AudioClip& clip_, int outRate_, int outChannels_,
                                        float pitch_) {
    const std::vector<float>& src = clip_.Samples();
    const size_t srcFrames = clip_.FrameCount();
    const size_t srcChannels = static_cast<size_t>(clip_.Channels());
    if (srcFrames == 0 || outRate_ <= 0 || outChannels_ <= 0 || clip_.SampleRate() <= 0) {
        return {};
    }
    // Goes through the key so the result matches its cache entry. A 22050 Hz clip at pitch 1 for
    // 44100 Hz output steps 0.5 source frames per output frame, so 100 frames become 200; at pitch
    // 2 the step is 1 and they stay 100.
    const double pitch = PitchKey(pitch_) / 100.0;
    const double step = static_cast<double>(clip_.SampleRate()) * pitch / outRate_;
    const size_t outFrames = static_cast<size_t>(std::ceil(static_cast<double>(srcFrames) / step));
    const size_t channels = static_cast<size_t>(outChannels_);
    std::vector<int16_t> out(outFrames * channels, 0);

    auto at = [&](size_t frame_, size_t channel_) { return src[frame_ * srcChannels + channel_]; };
    auto read = [&](size_t frame_, size_t outChannel_) -> float {
        if (srcChannels == 1) {
            return outChannel_ < 2 ? at(frame_, 0) : 0.0f;
        }
        if (channels == 1) {
            float sum = 0.0f;
            for (size_t c = 0; c < srcChannels; ++c) {
                sum += at(frame_, c);
            }
            return sum / static_cast<float>(srcChannels);
        }
        // Surround outputs get the front pair only.
        return outChannel_ < std::min<size_t>(srcChannels, 2) ? at(frame_, outChannel_) : 0.0f;
    };

    for (size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * step;
        const size_t i0 = std::min(static_cast<size_t>(position), srcFrames - 1);
        // Past the last source frame both neighbours are that frame, so the end holds its value
        // instead of reading beyond the data.
        const size_t i1 = std::min(i0 + 1, srcFrames - 1);
        const float frac = static_cast<float>(position - static_cast<double>(i0));
        for (size_t c = 0; c < channels; ++c) {
            const float a = read(i0, c);
            const float value = a + (read(i1, c) - a) * frac;
            out[i * channels + c] =
                static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
        }
    }
    return out;
}

Mixer::Mixer(int rate_, int channels_)
    : m_rate(std::max(rate_, 1)),
      m_channels(std::max(channels_, 1)),
      m_limiter(m_rate, m_channels, kCeilingDb) {
}

Mixer::PendingPcm Mixer::PcmFor(const AudioClipPtr& clip_, float pitch_) {
    const int pitchKey = PitchKey(pitch_);
    // One lookup both finds and reserves the entry. Entries are never removed, so a converted clip
    // and its PCM live as long as the mixer.
    auto [it, added] = m_cache.try_emplace({clip_.get(), pitchKey});
    if (added) {
        it->second.m_clip = clip_;
        // Captures copies, so a worker keeps the clip alive and never touches the mixer.
        auto convert = [clip = clip_, rate = m_rate, channels = m_channels,
                        pitch = pitchKey / 100.0f] {
            return std::make_shared<const std::vector<int16_t>>(
                ConvertClip(*clip, rate, channels, pitch));
        };
        // A short clip in hand converts at once; rendering or a long resample goes to a worker,
        // so neither the game thread nor the output thread waits on it.
        constexpr size_t kInlineFrames = 44100;
        if (clip_->Ready() && clip_->FrameCount() <= kInlineFrames) {
            std::promise<Pcm> done;
            done.set_value(convert());
            it->second.m_pcm = done.get_future().share();
        } else {
            // The last future of a std::async task blocks on destruction until the task ends. The
            // copy kept in the cache means dropping a voice in Render never waits; destroying the
            // mixer does.
            it->second.m_pcm = std::async(std::launch::async, std::move(convert)).share();
        }
    }
    return it->second.m_pcm;
}

void Mixer::Prepare(const AudioClipPtr& clip_) {
    if (clip_ && clip_->FrameCount() > 0) {
        // Warms the pitch 1 variant only; a Play at another pitch still converts its own.
        PcmFor(clip_, 1.0f);
    }
}

void Mixer::Settle() {
    std::vector<PendingPcm> pending;
    {
        // Only the copying of futures happens under the lock; waiting with it held would stall
        // Render. The voices pick up their samples at the next Render.
        std::lock_guard lock(m_mutex);
        for (const Voice& v : m_voices) {
            if (v.m_id != 0 && !v.m_pcm && v.m_pending.valid()) {
                pending.push_back(v.m_pending);
            }
        }
    }
    for (const PendingPcm& p : pending) {
        p.wait();
    }
}

Mixer::Voice* Mixer::Find(int voice_) {
    // Free slots carry id 0, so looking for 0 would match one of them. Callers hold m_mutex.
    if (voice_ == 0) {
        return nullptr;
    }
    for (Voice& v : m_voices) {
        if (v.m_id == voice_) {
            return &v;
        }
    }
    return nullptr;
}

const Mixer::Voice* Mixer::Find(int voice_) const {
    return const_cast<Mixer*>(this)->Find(voice_);
}

int Mixer::Play(const AudioClipPtr& clip_, float volume_, float pitch_, bool loop_, bool oneShot_) {
    if (!clip_ || clip_->FrameCount() == 0) {
        return 0;
    }
    // Converted outside the lock: the output thread never waits on a resample.
    PendingPcm pending = PcmFor(clip_, pitch_);
    std::lock_guard lock(m_mutex);
    auto free = std::find_if(m_voices.begin(), m_voices.end(),
                             [](const Voice& v_) { return v_.m_id == 0; });
    if (free == m_voices.end()) {
        if (!m_warnedBusy) {
            m_warnedBusy = true;
            LogWarning("all audio voices busy; extra sounds are dropped");
        }
        return 0;
    }
    const float volume = Volume(volume_);
    *free = Voice{};
    // Slots are reused but numbers move on, so a stale number from a finished voice does not reach
    // the slot's new owner.
    free->m_id = m_nextId++;
    free->m_pending = std::move(pending);
    // A loop is never treated as a one-shot, so it still starts however late its samples arrive.
    free->m_oneShot = oneShot_ && !loop_;
    free->m_volume = volume;
    // Starts at the target, or the first block would ramp down from the default gain of 1.
    free->m_gain = volume;
    free->m_loop = loop_;
    return free->m_id;
}

void Mixer::Stop(int voice_) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = Find(voice_)) {
        *v = Voice{};
    }
}

void Mixer::SetVolume(int voice_, float volume_) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = Find(voice_)) {
        v->m_volume = Volume(volume_);
    }
}

bool Mixer::IsPlaying(int voice_) const {
    std::lock_guard lock(m_mutex);
    return Find(voice_) != nullptr;
}

const std::vector<AudioDevice::PlayRecord>& Mixer::Played() const {
    static const std::vector<PlayRecord> none;
    return none;
}

void Mixer::Render(float* out_, size_t frames_) {
    const size_t channels = static_cast<size_t>(m_channels);
    const size_t samples = frames_ * channels;
    std::fill(out_, out_ + samples, 0.0f);
    // Zero frames would divide by zero in the volume ramp below.
    if (frames_ == 0) {
        return;
    }
    std::lock_guard lock(m_mutex);
    constexpr float kToFloat = 1.0f / 32767.0f;
    const size_t late = static_cast<size_t>(kLateSeconds * static_cast<float>(m_rate));
    for (Voice& v : m_voices) {
        if (v.m_id == 0) {
            continue;
        }
        if (!v.m_pcm) {
            // A zero timeout only polls, so the output thread never blocks on a conversion.
            if (v.m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                v.m_waited += frames_;
                // At 48000 Hz the limit is 12000 frames: with blocks of 512, a one-shot still
                // pending at its 24th block (12288 frames) is dropped.
                if (v.m_oneShot && v.m_waited > late) {
                    v = Voice{};
                }
                continue;
            }
            v.m_pcm = v.m_pending.get();
            // An empty result must free the voice here, since a loop over it would wrap to 0 and
            // read past the end.
            if (v.m_pcm->empty()) {
                v = Voice{};
                continue;
            }
        }
        const std::vector<int16_t>& pcm = *v.m_pcm;
        // A volume change ramps over the block instead of stepping: no click.
        const float step = (v.m_volume - v.m_gain) / static_cast<float>(frames_);
        for (size_t i = 0; i < frames_; ++i) {
            // Checked before each frame, so a loop wraps in mid-block without a gap and a finished
            // clip adds nothing to the rest of the block.
            if (v.m_at >= pcm.size()) {
                if (!v.m_loop) {
                    break;
                }
                v.m_at = 0;
            }
            // Using i + 1 lands the last frame on the target: from 1 to 0 over 4 frames the gains
            // are 0.75, 0.5, 0.25 and 0.
            const float gain = (v.m_gain + step * static_cast<float>(i + 1)) * kToFloat;
            for (size_t c = 0; c < channels; ++c) {
                out_[i * channels + c] += static_cast<float>(pcm[v.m_at + c]) * gain;
            }
            v.m_at += channels;
        }
        v.m_gain = v.m_volume;
        if (!v.m_loop && v.m_at >= pcm.size()) {
            v = Voice{};
        }
    }
    // -2 dB is about 0.794 and the ceiling of -1.5 dB about 0.841, so one full-scale voice stays
    // under the limiter's threshold while two in step reach 1.59 and are turned down.
    static const float headroom = std::pow(10.0f, kHeadroomDb / 20.0f);
    for (size_t i = 0; i < samples; ++i) {
        out_[i] *= headroom;
    }
    // Runs even when no voice is left, because the limiter still holds delayed frames that have to
    // come out.
    m_limiter.Process(out_, frames_);
}

void Mixer::Render(int16_t* out_, size_t frames_) {
    const size_t samples = frames_ * static_cast<size_t>(m_channels);
    if (m_scratch.size() < samples) {
        m_scratch.resize(samples);
    }
    Render(m_scratch.data(), frames_);
    for (size_t i = 0; i < samples; ++i) {
        out_[i] =
            static_cast<int16_t>(std::lround(std::clamp(m_scratch[i], -1.0f, 1.0f) * 32767.0f));
    }
}

}  // namespace engine

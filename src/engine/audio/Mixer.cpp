/*
 * Converts clips to 16-bit samples at the output's rate and channel count, then mixes the playing
 * voices into blocks of output. Play takes a free voice and gives it a future: whole clips come
 * from a cache keyed by clip and pitch, while sectioned clips are rendered one section ahead.
 * Render polls those futures without blocking, adds up the voices, lowers the sum and passes it
 * through the limiter. m_mutex guards the voices between the two threads, and a separate
 * process-wide count tracks the worker jobs that a mixer's destructor waits for.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <thread>

#include "engine/audio/Workers.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Section renders in flight, across every mixer: a detached worker must still end before the
// program's statics go.
struct RenderCount {
    std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_running = 0;
};
RenderCount& Renders() {
    static RenderCount* count = new RenderCount();  // never destroyed: workers may use it late
    return *count;
}

// Pitch is baked in at conversion, so keep the number of variants per clip small.
int PitchKey(float pitch_) {
    // The lower bound also keeps Step above zero, which Convert divides by. Pitches of 1.0 and
    // 1.004 both give key 100, a pitch of 9 gives 400, and NaN counts as normal pitch.
    const float clamped = std::clamp(std::isfinite(pitch_) ? pitch_ : 1.0f, 0.1f, 4.0f);
    return static_cast<int>(std::lround(clamped * 100.0f));
}

// A NaN or infinite volume becomes silence, as one such value in the sum would spread to the whole
// mix.
float Volume(float volume_) {
    return std::isfinite(volume_) ? std::clamp(volume_, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

// Linear resampling is plenty for short effects and synthesised music.
std::vector<int16_t> Mixer::ConvertClip(const AudioClip& clip_, int outRate_, int outChannels_,
                                        float pitch_) {
    return Convert(clip_.Samples(), clip_.FrameCount(), clip_.Channels(), clip_.SampleRate(),
                   outRate_, outChannels_, pitch_);
}

// Source frames to advance per output frame. A 22050 Hz clip on a 44100 Hz output steps by 0.5 at
// pitch 1 and by 1.0 at pitch 2. It goes through PitchKey so that lengths worked out here match
// the converted samples.
double Mixer::Step(int srcRate_, int outRate_, float pitch_) {
    return static_cast<double>(srcRate_) * (PitchKey(pitch_) / 100.0) / outRate_;
}

std::vector<int16_t> Mixer::Convert(const std::vector<float>& src_, size_t srcFrames_,
                                    int srcChannels_, int srcRate_, int outRate_, int outChannels_,
                                    float pitch_) {
    const std::vector<float>& src = src_;
    const size_t srcChannels = static_cast<size_t>(std::max(srcChannels_, 1));
    // The frame count is capped by the samples really there, so a count that is too large cannot
    // read past the end.
    const size_t srcFrames = std::min(srcFrames_, src.size() / srcChannels);
    if (srcFrames == 0 || outRate_ <= 0 || outChannels_ <= 0 || srcRate_ <= 0) {
        return {};
    }
    const double step = Step(srcRate_, outRate_, pitch_);
    // Rounded up so the end of the clip is kept: 3 source frames at a step of 2 give 2 output
    // frames, read at positions 0 and 2.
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
        // On the last source frame i1 equals i0, so the blend holds that sample instead of reading
        // beyond it.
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

// The count covers every mixer, so this also waits for jobs another mixer started. Jobs copy the
// rate and channel count and hold the clip themselves, so they never reach back into a mixer.
Mixer::~Mixer() {
    RenderCount& renders = Renders();
    std::unique_lock lock(renders.m_mutex);
    renders.m_idle.wait(lock, [&renders] { return renders.m_running == 0; });
}

// Returns the same shared future for each play of a clip at one rounded pitch, so the conversion
// runs once even if a second play comes while the first is still pending. It changes m_cache
// without a lock and must stay on the game thread.
Mixer::PendingPcm Mixer::PcmFor(const AudioClipPtr& clip_, float pitch_) {
    const int pitchKey = PitchKey(pitch_);
    auto [it, added] = m_cache.try_emplace({clip_.get(), pitchKey});
    if (added) {
        it->second.m_clip = clip_;
        // Uses the rounded pitch from the key, not pitch_, so the cached samples do not depend on
        // which of several close pitches was asked for first.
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
            // Counted with the section renders, so the mixer's end waits for it as it would
            // for std::async's.
            auto done = std::make_shared<std::promise<Pcm>>();
            it->second.m_pcm = done->get_future().share();
            {
                // Counted before the worker starts; otherwise a destructor could see zero while
                // the job is still on its way.
                std::lock_guard lock(Renders().m_mutex);
                ++Renders().m_running;
            }
            RunDetached([done, convert = std::move(convert)] {
                done->set_value(convert());
                RenderCount& renders = Renders();
                std::lock_guard lock(renders.m_mutex);
                if (--renders.m_running == 0) {
                    renders.m_idle.notify_all();
                }
            });
        }
    }
    return it->second.m_pcm;
}

// Unlike PcmFor this leaves m_cache alone, which lets RenderStream call it on the output thread.
// There m_mutex is already held, so the lock order is m_mutex first, then the render count's;
// taking them the other way round could deadlock.
Mixer::PendingSection Mixer::SectionFor(const AudioClipPtr& clip_, size_t index_, float pitch_) {
    // A detached worker, not std::async: a voice stopped mid-render must not wait for it.
    auto done = std::make_shared<std::promise<SectionPcm>>();
    PendingSection pending = done->get_future().share();
    {
        std::lock_guard lock(Renders().m_mutex);
        ++Renders().m_running;
    }
    RunDetached([done, clip = clip_, index_, pitch_, rate = m_rate, channels = m_channels] {
        const AudioClip::Section section = clip->RenderSection(index_);
        const size_t srcChannels = static_cast<size_t>(clip->Channels());
        SectionPcm out;
        out.m_pcm = std::make_shared<const std::vector<int16_t>>(
            Convert(section.m_samples, section.m_samples.size() / srcChannels, clip->Channels(),
                    clip->SampleRate(), rate, channels, pitch_));
        const double step = Step(clip->SampleRate(), rate, pitch_);
        // Worked out from the section's musical length, not its sample count, since the samples
        // may run on as a tail. 44100 frames at 44100 Hz on a 48000 Hz stereo output give 48000
        // frames, or 96000 samples.
        out.m_length =
            static_cast<size_t>(std::ceil(static_cast<double>(section.m_frames) / step)) *
            static_cast<size_t>(channels);
        done->set_value(std::move(out));
        RenderCount& renders = Renders();
        std::lock_guard lock(renders.m_mutex);
        if (--renders.m_running == 0) {
            renders.m_idle.notify_all();
        }
    });
    return pending;
}

// Only normal pitch is made ready; another pitch has its own cache entry and is converted at its
// first play. The returned future can be dropped because the cache keeps a copy.
void Mixer::Prepare(const AudioClipPtr& clip_) {
    if (clip_ && clip_->FrameCount() > 0 && !clip_->Sectioned()) {
        PcmFor(clip_, 1.0f);
    }
}

void Mixer::Settle() {
    std::vector<PendingPcm> pending;
    std::vector<PendingSection> sections;
    {
        // The futures are copied under the lock and waited on after it is released, so Render and
        // the game thread are not held up. For a sectioned clip this covers just the next section,
        // not the ones after it.
        std::lock_guard lock(m_mutex);
        for (const Voice& v : m_voices) {
            if (v.m_id != 0 && !v.m_pcm && v.m_pending.valid()) {
                pending.push_back(v.m_pending);
            }
            if (v.m_id != 0 && v.m_stream && v.m_stream->m_next.valid()) {
                sections.push_back(v.m_stream->m_next);
            }
        }
    }
    for (const PendingPcm& p : pending) {
        p.wait();
    }
    for (const PendingSection& p : sections) {
        p.wait();
    }
}

// The caller must hold m_mutex, and the pointer is good only while it does. Id 0 is refused first
// because it would match a free slot.
Mixer::Voice* Mixer::Find(int voice_) {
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
    std::shared_ptr<Stream> stream;
    PendingPcm pending;
    if (clip_->Sectioned()) {
        stream = std::make_shared<Stream>();
        stream->m_clip = clip_;
        stream->m_pitch = pitch_;
        stream->m_next = SectionFor(clip_, 0, pitch_);
    } else {
        pending = PcmFor(clip_, pitch_);
    }
    std::lock_guard lock(m_mutex);
    // The slot is looked for after the conversion has been requested. If none is free, a whole
    // clip's samples stay cached for the next try, while a section's render finishes unheard.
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
    // Ids count up instead of naming the slot, so an id kept from a finished sound does not stop
    // or change the one now using its slot.
    free->m_id = m_nextId++;
    free->m_pending = std::move(pending);
    free->m_stream = std::move(stream);
    // A looping voice is never dropped for being late, whatever the caller passed.
    free->m_oneShot = oneShot_ && !loop_;
    free->m_volume = volume;
    // Starting the gain at the target avoids a ramp from Voice's default of 1, which would make a
    // quiet sound begin too loud.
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

// Also true for a voice still waiting for its samples, since it holds its id from Play onwards.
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
    // With no frames, the volume ramps would divide by zero and m_gain would jump to its target
    // unheard.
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
        if (v.m_stream) {
            if (!RenderStream(v, out_, frames_)) {
                v = Voice{};
            }
            continue;
        }
        if (!v.m_pcm) {
            if (v.m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                // At 48000 Hz the limit is 12000 frames, so with blocks of 1024 a one-shot still
                // pending at its twelfth block (12288 frames) is dropped.
                v.m_waited += frames_;
                if (v.m_oneShot && v.m_waited > late) {
                    v = Voice{};
                }
                continue;
            }
            v.m_pcm = v.m_pending.get();
            // An empty result must free the voice here: a looping one would otherwise wrap to
            // sample 0 and read from an empty vector.
            if (v.m_pcm->empty()) {
                v = Voice{};
                continue;
            }
        }
        const std::vector<int16_t>& pcm = *v.m_pcm;
        // A volume change ramps over the block instead of stepping: no click.
        const float step = (v.m_volume - v.m_gain) / static_cast<float>(frames_);
        for (size_t i = 0; i < frames_; ++i) {
            // Checked per frame, so a short loop can wrap several times within one block without a
            // gap.
            if (v.m_at >= pcm.size()) {
                if (!v.m_loop) {
                    break;
                }
                v.m_at = 0;
            }
            // Using i + 1 makes the last frame land on the target: from 0 to 1 over 4 frames the
            // gains are 0.25, 0.5, 0.75 and 1.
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
    // About 0.794, below the limiter's ceiling of about 0.841. One full-scale voice therefore
    // passes untouched, while two in step reach about 1.59 and are pulled down.
    static const float headroom = std::pow(10.0f, kHeadroomDb / 20.0f);
    for (size_t i = 0; i < samples; ++i) {
        out_[i] *= headroom;
    }
    // Runs even when no voice is left, because the limiter holds back its look-ahead and the end
    // of a sound must still come out.
    m_limiter.Process(out_, frames_);
}

// Called by Render with m_mutex held. If the next section is not ready in time, the current one
// rings on past m_length and the next starts as soon as it is there; nothing is skipped.
bool Mixer::RenderStream(Voice& v_, float* out_, size_t frames_) {
    Stream& s = *v_.m_stream;
    const size_t channels = static_cast<size_t>(m_channels);
    constexpr float kToFloat = 1.0f / 32767.0f;
    auto ready = [](const PendingSection& p_) {
        return p_.valid() && p_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    const float step = (v_.m_volume - v_.m_gain) / static_cast<float>(frames_);
    for (size_t i = 0; i < frames_; ++i) {
        // The next section starts where this one's music ends; its tail rings on beneath.
        if ((!s.m_pcm || s.m_at >= s.m_length) && ready(s.m_next)) {
            SectionPcm next = s.m_next.get();
            // The old samples and position must move to the tail before they are overwritten.
            // There is room for one tail, so one still ringing from an earlier section ends here.
            s.m_tail = std::move(s.m_pcm);
            s.m_tailAt = s.m_at;
            s.m_pcm = std::move(next.m_pcm);
            s.m_length = next.m_length;
            s.m_at = 0;
            ++s.m_index;
            s.m_next = {};
            // m_index was just raised, so it now names the section to fetch: with 3 sections it is
            // 3 once the last has started, and a voice that does not loop leaves m_next invalid.
            // Asking now gives the worker about a whole section's playing time.
            if (v_.m_loop || s.m_index < s.m_clip->SectionCount()) {
                s.m_next = SectionFor(s.m_clip, s.m_index, s.m_pitch);
            }
        }
        const float gain = (v_.m_gain + step * static_cast<float>(i + 1)) * kToFloat;
        for (const auto& [pcm, at] :
             {std::pair{s.m_pcm.get(), &s.m_at}, std::pair{s.m_tail.get(), &s.m_tailAt}}) {
            if (pcm == nullptr || *at >= pcm->size()) {
                continue;
            }
            for (size_t c = 0; c < channels; ++c) {
                out_[i * channels + c] += static_cast<float>((*pcm)[*at + c]) * gain;
            }
            *at += channels;
        }
        // The loop above moves m_at only while samples are left, so without this it would never
        // reach m_length and the next section would not start.
        if (s.m_pcm && s.m_at < s.m_length && s.m_at >= s.m_pcm->size()) {
            s.m_at += channels;  // a section shorter than its length: silence to its end
        }
    }
    v_.m_gain = v_.m_volume;
    const bool tailDone = !s.m_tail || s.m_tailAt >= s.m_tail->size();
    // A stream whose first section is still rendering has no m_pcm and so does not count as done;
    // without that check it would be freed before it made a sound.
    const bool pcmDone = s.m_pcm && s.m_at >= s.m_pcm->size() && s.m_at >= s.m_length;
    return !(pcmDone && tailDone && !s.m_next.valid());
}

void Mixer::Render(int16_t* out_, size_t frames_) {
    const size_t samples = frames_ * static_cast<size_t>(m_channels);
    // The buffer only grows, so blocks no larger than the biggest so far need no allocation.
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

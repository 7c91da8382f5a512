#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Limiter.h"

namespace engine {

// The master bus: sums every voice in float, lowers the sum by kHeadroomDb and runs it
// through a look-ahead limiter, so overlapping effects and music never clip. Voices are
// started and changed on the game thread and rendered on the output thread.
class Mixer : public AudioDevice {
public:
    static constexpr int kVoices = 32;
    // One effect over the music mostly passes untouched; crowds are the limiter's job.
    static constexpr float kHeadroomDb = -2.0f;
    static constexpr float kCeilingDb = -1.5f;
    static constexpr float kLateSeconds = 0.25f;

    Mixer(int rate_, int channels_);
    // Waits for music sections still being rendered, so none outlives what it reads.
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // 0 when the clip is empty or every voice is busy (said once on stderr). A clip not yet
    // rendered renders on a worker and starts when ready; a one-shot later than kLateSeconds
    // is dropped instead, as a late hit would sound wrong.
    int Play(const AudioClipPtr& clip_, float volume_, float pitch_, bool loop_,
             bool oneShot_) override;
    void Stop(int voice_) override;
    void SetVolume(int voice_, float volume_) override;
    // A one-shot stops playing once its last frame has been rendered.
    bool IsPlaying(int voice_) const override;
    void Prepare(const AudioClipPtr& clip_) override;
    // Blocks until every playing voice's samples are ready (offline renders and tests).
    void Settle();
    // The mixer keeps no history; always empty.
    const std::vector<PlayRecord>& Played() const override;

    // The next frames_ frames of interleaved output, as the device plays them.
    void Render(float* out_, size_t frames_);
    void Render(int16_t* out_, size_t frames_);

    int Rate() const { return m_rate; }
    int Channels() const { return m_channels; }

    // A clip as 16-bit interleaved frames for the given output, resampled so that pitch_
    // plays it faster and higher. Mono goes to both front channels.
    static std::vector<int16_t> ConvertClip(const AudioClip& clip_, int outRate_, int outChannels_,
                                            float pitch_);

private:
    using Pcm = std::shared_ptr<const std::vector<int16_t>>;
    using PendingPcm = std::shared_future<Pcm>;
    struct SectionPcm {
        Pcm m_pcm;
        size_t m_length = 0;  // samples until the next section starts
    };
    using PendingSection = std::shared_future<SectionPcm>;
    // A sectioned clip playing: the section sounding, the last one's tail, the next rendering.
    struct Stream {
        AudioClipPtr m_clip;
        float m_pitch = 1.0f;
        size_t m_index = 0;  // sections started so far
        Pcm m_pcm;
        size_t m_at = 0;
        size_t m_length = 0;
        Pcm m_tail;
        size_t m_tailAt = 0;
        PendingSection m_next;
    };
    struct Voice {
        int m_id = 0;          // 0: free
        PendingPcm m_pending;  // until its samples are ready
        Pcm m_pcm;
        bool m_oneShot = false;
        size_t m_waited = 0;  // frames rendered while pending
        size_t m_at = 0;      // next sample
        float m_volume = 1.0f;
        float m_gain = 1.0f;  // what the last frame used; eases to m_volume over a render
        bool m_loop = false;
        std::shared_ptr<Stream> m_stream;
    };
    struct Converted {
        AudioClipPtr m_clip;  // held so the key's address is never reused by another clip
        PendingPcm m_pcm;
    };

    static double Step(int srcRate_, int outRate_, float pitch_);
    static std::vector<int16_t> Convert(const std::vector<float>& src_, size_t srcFrames_,
                                        int srcChannels_, int srcRate_, int outRate_,
                                        int outChannels_, float pitch_);
    PendingPcm PcmFor(const AudioClipPtr& clip_, float pitch_);
    PendingSection SectionFor(const AudioClipPtr& clip_, size_t index_, float pitch_);
    // False once a stream that does not loop has played out.
    bool RenderStream(Voice& v_, float* out_, size_t frames_);
    Voice* Find(int voice_);
    const Voice* Find(int voice_) const;

    int m_rate;
    int m_channels;
    std::map<std::pair<const AudioClip*, int>, Converted> m_cache;  // game thread only

    mutable std::mutex m_mutex;  // guards everything below
    std::array<Voice, kVoices> m_voices;
    int m_nextId = 1;
    bool m_warnedBusy = false;
    Limiter m_limiter;
    std::vector<float> m_scratch;
};

}  // namespace engine

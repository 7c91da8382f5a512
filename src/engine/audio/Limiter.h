#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Look-ahead peak limiter for an interleaved stream. The gain starts to dip one look-ahead
// before a peak and reaches what the peak needs exactly at it, so no sample leaves above the
// ceiling and there is no hard clip; it then recovers over the release. The output runs
// Latency() frames behind the input.
class Limiter {
public:
    Limiter(int rate_, int channels_, float ceilingDb_, float lookaheadSeconds_ = 0.003f,
            float releaseSeconds_ = 0.12f);

    // In place; frames_ frames of channels_ samples each.
    void Process(float* io_, size_t frames_);

    size_t Latency() const { return m_window - 1; }
    float Ceiling() const { return m_ceiling; }
    // The gain applied to the last frame out, 1 when idle.
    float Gain() const { return m_lastGain; }

private:
    float NeededGain(const float* frame_) const;
    float WindowMin(float needed_);

    size_t m_channels;
    size_t m_window;  // look-ahead in frames, at least 1
    float m_ceiling;
    float m_release;  // share of the way back to 1 closed per frame

    std::vector<float> m_delay;  // m_window frames of input
    size_t m_at = 0;             // frame slot written next
    size_t m_count = 0;          // frames seen, for the window's ages

    // Rising-minimum queue over the last m_window needed gains.
    struct Entry {
        size_t m_frame;
        float m_gain;
    };
    std::vector<Entry> m_queue;
    size_t m_head = 0;
    size_t m_size = 0;

    float m_held = 1.0f;          // the window minimum with the release applied
    std::vector<float> m_smooth;  // the last m_window held gains, averaged
    double m_sum = 0.0;
    float m_lastGain = 1.0f;
};

}  // namespace engine

#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int rate_, int channels_, float ceilingDb_, float lookaheadSeconds_,
                 float releaseSeconds_)
    : m_channels(static_cast<size_t>(std::max(channels_, 1))),
      m_window(static_cast<size_t>(
          std::max(1L, std::lround(lookaheadSeconds_ * static_cast<float>(rate_))))),
      m_ceiling(std::pow(10.0f, ceilingDb_ / 20.0f)),
      m_release(releaseSeconds_ > 0.0f && rate_ > 0
                    ? 1.0f - std::exp(-1.0f / (releaseSeconds_ * static_cast<float>(rate_)))
                    : 1.0f),
      m_delay(m_window * m_channels, 0.0f),
      m_queue(m_window + 1),
      m_smooth(m_window, 1.0f),
      m_sum(static_cast<double>(m_window)) {
}

float Limiter::NeededGain(const float* frame_) const {
    float peak = 0.0f;
    for (size_t c = 0; c < m_channels; ++c) {
        peak = std::max(peak, std::abs(frame_[c]));
    }
    return peak > m_ceiling ? m_ceiling / peak : 1.0f;
}

float Limiter::WindowMin(float needed_) {
    const size_t capacity = m_queue.size();
    // Later, smaller gains make earlier, larger ones irrelevant for as long as both are in.
    while (m_size > 0 && m_queue[(m_head + m_size - 1) % capacity].m_gain >= needed_) {
        --m_size;
    }
    m_queue[(m_head + m_size) % capacity] = {m_count, needed_};
    ++m_size;
    while (m_queue[m_head].m_frame + m_window <= m_count) {
        m_head = (m_head + 1) % capacity;
        --m_size;
    }
    return m_queue[m_head].m_gain;
}

void Limiter::Process(float* io_, size_t frames_) {
    for (size_t i = 0; i < frames_; ++i) {
        float* frame = io_ + i * m_channels;
        const float windowMin = WindowMin(NeededGain(frame));
        m_held = std::min(windowMin, m_held + (1.0f - m_held) * m_release);

        // Averaging the held gain over the look-ahead turns its steps into ramps that still
        // sit at or under what every frame in the window needs.
        const size_t slot = m_count % m_window;
        m_sum += static_cast<double>(m_held) - static_cast<double>(m_smooth[slot]);
        m_smooth[slot] = m_held;
        if (slot == m_window - 1) {
            m_sum = 0.0;  // now and then from scratch, so rounding never builds up
            for (float g : m_smooth) {
                m_sum += static_cast<double>(g);
            }
        }
        const float gain = static_cast<float>(m_sum / static_cast<double>(m_window));

        float* in = m_delay.data() + m_at * m_channels;
        std::copy(frame, frame + m_channels, in);
        m_at = (m_at + 1) % m_window;
        const float* out = m_delay.data() + m_at * m_channels;
        for (size_t c = 0; c < m_channels; ++c) {
            // The clamp only catches float rounding; the gain already keeps the peak in.
            frame[c] = std::clamp(out[c] * gain, -m_ceiling, m_ceiling);
        }
        m_lastGain = gain;
        ++m_count;
    }
}

}  // namespace engine

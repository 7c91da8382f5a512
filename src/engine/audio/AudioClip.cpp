/*
 * Holds a clip's samples, either given at once or rendered on the first call of Samples(). The
 * constructors settle the length up front, so it can be asked without rendering. Samples() fills
 * m_samples once under m_mutex, and m_ready lets later callers skip the lock. RenderSection keeps
 * nothing and uses neither.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace engine {

// m_frames is declared before m_samples, so the size is read before the move empties samples_.
AudioClip::AudioClip(std::string name_, int sampleRate_, int channels_, std::vector<float> samples_)
    : m_name(std::move(name_)),
      m_sampleRate(sampleRate_),
      m_channels(channels_ < 1 ? 1 : channels_),
      m_frames(samples_.size() / static_cast<size_t>(m_channels)),
      m_samples(std::move(samples_)),
      m_ready(true) {
}

AudioClip::AudioClip(std::string name_, int sampleRate_, int channels_, size_t frames_,
                     Renderer render_)
    : m_name(std::move(name_)),
      m_sampleRate(sampleRate_),
      m_channels(channels_ < 1 ? 1 : channels_),
      m_frames(frames_),
      m_render(std::move(render_)),
      m_ready(!m_render) {
}

AudioClip::AudioClip(std::string name_, int sampleRate_, int channels_, size_t frames_,
                     size_t sectionCount_, SectionRenderer sections_)
    : m_name(std::move(name_)),
      m_sampleRate(sampleRate_),
      m_channels(channels_ < 1 ? 1 : channels_),
      m_frames(frames_),
      m_sectionCount(sections_ ? sectionCount_ : 0),
      m_sections(std::move(sections_)) {
    // Holding this is sound because a clip can be neither copied nor moved.
    m_render = [this] {
        const size_t channels = static_cast<size_t>(m_channels);
        const size_t total = m_frames * channels;
        std::vector<float> out(total, 0.0f);
        if (total == 0) {
            return out;
        }
        size_t start = 0;
        for (size_t i = 0; i < m_sectionCount; ++i) {
            const Section section = RenderSection(i);
            for (size_t k = 0; k < section.m_samples.size(); ++k) {
                // The modulo wraps the last tail to the front: with two mono sections of 100
                // frames, the second 130 samples long, its last 30 are added to samples 0 to 29.
                out[(start + k) % total] += section.m_samples[k];
            }
            start += section.m_frames * channels;
        }
        return out;
    };
}

AudioClip::Section AudioClip::RenderSection(size_t index_) const {
    if (!m_sections || m_sectionCount == 0) {
        return {};
    }
    return m_sections(index_ % m_sectionCount);
}

const std::vector<float>& AudioClip::Samples() const {
    if (Ready()) {
        return m_samples;
    }
    std::lock_guard lock(m_mutex);
    // Asked again under the lock, as another thread may have rendered while this one waited.
    if (!Ready()) {
        m_samples = m_render();
        m_render = nullptr;
        const size_t declared = m_frames * static_cast<size_t>(m_channels);
        if (m_samples.size() != declared) {
            // The length was promised before the samples existed; keep the promise.
            LogWarning("sound " + m_name + " rendered " + std::to_string(m_samples.size()) +
                       " samples where its length says " + std::to_string(declared));
            m_samples.resize(declared, 0.0f);
        }
        // Must come last: a thread that sees true reads m_samples without the lock.
        m_ready.store(true, std::memory_order_release);
    }
    return m_samples;
}

}  // namespace engine

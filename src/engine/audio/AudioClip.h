#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// PCM samples in [-1, 1], interleaved when there is more than one channel. A clip can be made
// before its samples: its length is known up front and the samples are rendered on first need,
// so nothing waits for sound that is never heard.
class AudioClip {
public:
    using Renderer = std::function<std::vector<float>()>;
    // One stretch of a long clip: interleaved samples including whatever rings on past the
    // point where the next section starts, frames_ frames in.
    struct Section {
        std::vector<float> m_samples;
        size_t m_frames = 0;
    };
    // Must give the same section for the same index, from any thread.
    using SectionRenderer = std::function<Section(size_t index_)>;

    AudioClip(std::string name_, int sampleRate_, int channels_, std::vector<float> samples_);
    AudioClip(std::string name_, int sampleRate_, int channels_, size_t frames_, Renderer render_);
    // A long clip played section by section: a device renders each one just before it is
    // needed and lets its tail ring under the next, so minutes of music never sit in memory.
    // frames_ is the sum of the sections' lengths; a loop starts again at section 0.
    AudioClip(std::string name_, int sampleRate_, int channels_, size_t frames_,
              size_t sectionCount_, SectionRenderer sections_);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    int SampleRate() const { return m_sampleRate; }
    int Channels() const { return m_channels; }
    size_t SectionCount() const { return m_sectionCount; }
    bool Sectioned() const { return m_sectionCount > 0; }
    Section RenderSection(size_t index_) const;
    // Renders on the calling thread if no one has yet; callers on other threads wait for it.
    // A sectioned clip gives all of its sections laid end to end, the last tail wrapped round.
    const std::vector<float>& Samples() const;
    bool Ready() const { return m_ready.load(std::memory_order_acquire); }
    size_t FrameCount() const { return m_frames; }
    float Length() const {
        return m_sampleRate > 0 ? static_cast<float>(m_frames) / static_cast<float>(m_sampleRate)
                                : 0.0f;
    }

private:
    std::string m_name;
    int m_sampleRate;
    int m_channels;
    size_t m_frames;
    size_t m_sectionCount = 0;
    SectionRenderer m_sections;
    mutable Renderer m_render;
    mutable std::vector<float> m_samples;
    mutable std::mutex m_mutex;
    mutable std::atomic<bool> m_ready{false};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine

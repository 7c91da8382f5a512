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

    AudioClip(std::string name_, int sampleRate_, int channels_, std::vector<float> samples_);
    AudioClip(std::string name_, int sampleRate_, int channels_, size_t frames_, Renderer render_);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    int SampleRate() const { return m_sampleRate; }
    int Channels() const { return m_channels; }
    // Renders on the calling thread if no one has yet; callers on other threads wait for it.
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
    mutable Renderer m_render;
    mutable std::vector<float> m_samples;
    mutable std::mutex m_mutex;
    mutable std::atomic<bool> m_ready{false};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine

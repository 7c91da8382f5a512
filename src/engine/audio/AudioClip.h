#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// PCM samples in [-1, 1], interleaved when there is more than one channel.
class AudioClip {
public:
    AudioClip(std::string name_, int sampleRate_, int channels_, std::vector<float> samples_)
        : m_name(std::move(name_)),
          m_sampleRate(sampleRate_),
          m_channels(channels_ < 1 ? 1 : channels_),
          m_samples(std::move(samples_)) {}

    const std::string& Name() const { return m_name; }
    int SampleRate() const { return m_sampleRate; }
    int Channels() const { return m_channels; }
    const std::vector<float>& Samples() const { return m_samples; }
    size_t FrameCount() const { return m_samples.size() / static_cast<size_t>(m_channels); }
    float Length() const {
        return m_sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(m_sampleRate) : 0.0f;
    }

private:
    std::string m_name;
    int m_sampleRate;
    int m_channels;
    std::vector<float> m_samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine

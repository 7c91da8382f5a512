/*
 * Holds the one device pointer everyone shares and, while it is null, hands out a headless
 * recorder built on first use.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/platform/headless/HeadlessAudio.h"

namespace engine {
namespace {
AudioDevice* g_current = nullptr;

AudioDevice& Fallback() {
    static HeadlessAudio recorder;
    return recorder;
}
}  // namespace

AudioDevice& AudioDevice::Current() {
    return g_current != nullptr ? *g_current : Fallback();
}

// The pointer is only borrowed; null brings the fallback back.
void AudioDevice::SetCurrent(AudioDevice* device_) {
    g_current = device_;
}

}  // namespace engine

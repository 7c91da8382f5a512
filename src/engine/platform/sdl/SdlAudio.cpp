#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Workers.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessAudio.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr int kOutChannels = 2;
constexpr int kChunkFrames = 1024;

// SDL's audio thread hands us the whole output block; everything that sounds goes through the
// one bus with its limiter.
void RenderBlock(void* mixer_, Uint8* stream_, int bytes_) {
    auto& mixer = *static_cast<Mixer*>(mixer_);
    // A frame is one 16-bit sample for each channel: 4096 bytes in stereo make 4096 / (2 * 2) =
    // 1024 frames.
    const size_t frames =
        static_cast<size_t>(bytes_) / (sizeof(int16_t) * static_cast<size_t>(mixer.Channels()));
    mixer.Render(reinterpret_cast<int16_t*>(stream_), frames);
}

enum class DeviceState { Opening, Playing, Silent };

// Far above what the mixer or the recorder hand out in a session.
constexpr int kFirstWaitingVoice = 1 << 30;

}  // namespace

struct SdlAudio::Impl {
    Mixer m_mixer{kRate, kOutChannels};
    HeadlessAudio m_silent;  // what plays once the device could not open
    std::atomic<DeviceState> m_state{DeviceState::Opening};
    // The opener's own until it ends.
    SDL_AudioDeviceID m_device = 0;
    bool m_audioStarted = false;
    bool m_endsWithProcess = false;
    // An SDL thread, not std::thread: SDL frees what it keeps per thread (its error text) only
    // for threads of its own.
    SDL_Thread* m_opener = nullptr;
    mutable std::mutex m_mutex;  // the state change, and every call into the voices below
    mutable std::condition_variable m_opened;

    // What was asked for before the device answered: played on it once open, on the recorder
    // once it failed, so a track renders only where someone will hear it.
    struct Waiting {
        int m_id = 0;
        AudioClipPtr m_clip;
        float m_volume = 1.0f;
        float m_pitch = 1.0f;
        bool m_loop = false;
    };
    std::vector<Waiting> m_waiting;
    std::map<int, int> m_started;  // a waiting voice's number to the one it plays under
    int m_nextWaiting = kFirstWaitingVoice;

    ~Impl() {
        if (m_opener != nullptr) {
            SDL_WaitThread(m_opener, nullptr);
        }
        if (m_device != 0) {
            // The device stops pulling before the mixer it pulls from goes.
            SDL_CloseAudioDevice(m_device);
        }
        // Quitting waits on the driver's threads (ALSA's hotplug thread sleeps in 100 ms
        // steps): left to the exit when the process ends here anyway.
        if (m_audioStarted && !m_endsWithProcess) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    void OpenDevice() {
        const bool playing = TryOpen();
        {
            std::lock_guard lock(m_mutex);
            m_state.store(playing ? DeviceState::Playing : DeviceState::Silent,
                          std::memory_order_release);
            // The music starts as the card does; the recorder, which keeps game time, takes
            // its share on the game thread's next call.
            if (playing) {
                StartWaiting();
            }
        }
        m_opened.notify_all();
    }

    bool TryOpen() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            LogWarning(std::string("no audio device (") + SDL_GetError() +
                       "); the game runs silent");
            return false;
        }
        m_audioStarted = true;
        SDL_AudioSpec wanted{};
        wanted.freq = kRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = kOutChannels;
        wanted.samples = kChunkFrames;
        wanted.callback = RenderBlock;
        wanted.userdata = &m_mixer;
        // No changes allowed: SDL converts to whatever the card takes, so the mixer's format
        // is known before the device is.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (m_device == 0) {
            LogWarning(std::string("no audio device (") + SDL_GetError() +
                       "); the game runs silent");
            return false;
        }
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    DeviceState State() const { return m_state.load(std::memory_order_acquire); }
    AudioDevice& Target() {
        return State() == DeviceState::Silent ? static_cast<AudioDevice&>(m_silent) : m_mixer;
    }
    const AudioDevice& Target() const {
        return State() == DeviceState::Silent ? static_cast<const AudioDevice&>(m_silent) : m_mixer;
    }

    // Under m_mutex, once the state is settled.
    void StartWaiting() {
        for (const Waiting& w : m_waiting) {
            const int voice = Target().Play(w.m_clip, w.m_volume, w.m_pitch, w.m_loop, false);
            if (voice != 0) {
                m_started[w.m_id] = voice;
            }
        }
        m_waiting.clear();
    }
    // Under m_mutex, on the game thread.
    void HandWaitingToRecorder() {
        if (State() == DeviceState::Silent && !m_waiting.empty()) {
            StartWaiting();
        }
    }

    Waiting* FindWaiting(int voice_) {
        for (Waiting& w : m_waiting) {
            if (w.m_id == voice_) {
                return &w;
            }
        }
        return nullptr;
    }
    // The number the target knows a voice by; 0 for none.
    int Started(int voice_) const {
        if (voice_ < kFirstWaitingVoice) {
            return voice_;
        }
        const auto it = m_started.find(voice_);
        return it != m_started.end() ? it->second : 0;
    }
};

std::unique_ptr<SdlAudio> SdlAudio::OpenInBackground(bool endsWithProcess_) {
    auto impl = std::make_unique<Impl>();
    impl->m_endsWithProcess = endsWithProcess_;
    Impl* opening = impl.get();
    impl->m_opener = SDL_CreateThread(
        [](void* impl_) {
            static_cast<Impl*>(impl_)->OpenDevice();
            return 0;
        },
        "audio open", opening);
    if (impl->m_opener == nullptr && !HasWorkerThreads()) {
        // A page's sound cannot start before a touch anyway: it opens after the first frame.
        RunDetached([opening] { opening->OpenDevice(); });
    } else if (impl->m_opener == nullptr) {
        opening->OpenDevice();  // no thread to be had: open here, as before
    }
    return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(impl)));
}

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    auto audio = OpenInBackground();
    if (!audio->WaitUntilOpen()) {
        return nullptr;
    }
    return audio;
}

SdlAudio::SdlAudio(std::unique_ptr<Impl> impl_) : m_impl(std::move(impl_)) {
}

SdlAudio::~SdlAudio() {
    // Another device may have become current since, and that one is left in place. This runs
    // before m_impl goes, so the global does not point at a device being torn down.
    if (&AudioDevice::Current() == this) {
        AudioDevice::SetCurrent(nullptr);
    }
}

bool SdlAudio::WaitUntilOpen() const {
    std::unique_lock lock(m_impl->m_mutex);
    m_impl->m_opened.wait(lock, [this] { return m_impl->State() != DeviceState::Opening; });
    return m_impl->State() == DeviceState::Playing;
}

int SdlAudio::Play(const AudioClipPtr& clip_, float volume_, float pitch_, bool loop_,
                   bool oneShot_) {
    std::lock_guard lock(m_impl->m_mutex);
    m_impl->HandWaitingToRecorder();
    if (m_impl->State() == DeviceState::Opening) {
        if (oneShot_ || !clip_ || clip_->FrameCount() == 0) {
            return 0;
        }
        const int id = m_impl->m_nextWaiting++;
        m_impl->m_waiting.push_back(Impl::Waiting{id, clip_, volume_, pitch_, loop_});
        return id;
    }
    return m_impl->Target().Play(clip_, volume_, pitch_, loop_, oneShot_);
}

void SdlAudio::Stop(int voice_) {
    std::lock_guard lock(m_impl->m_mutex);
    m_impl->HandWaitingToRecorder();
    if (m_impl->FindWaiting(voice_) != nullptr) {
        std::erase_if(m_impl->m_waiting,
                      [voice_](const Impl::Waiting& w_) { return w_.m_id == voice_; });
        return;
    }
    m_impl->Target().Stop(m_impl->Started(voice_));
}

void SdlAudio::SetVolume(int voice_, float volume_) {
    std::lock_guard lock(m_impl->m_mutex);
    m_impl->HandWaitingToRecorder();
    if (Impl::Waiting* w = m_impl->FindWaiting(voice_)) {
        w->m_volume = volume_;
        return;
    }
    m_impl->Target().SetVolume(m_impl->Started(voice_), volume_);
}

bool SdlAudio::IsPlaying(int voice_) const {
    std::lock_guard lock(m_impl->m_mutex);
    m_impl->HandWaitingToRecorder();
    if (m_impl->FindWaiting(voice_) != nullptr) {
        return true;
    }
    const int started = m_impl->Started(voice_);
    return started != 0 && m_impl->Target().IsPlaying(started);
}

const std::vector<AudioDevice::PlayRecord>& SdlAudio::Played() const {
    std::lock_guard lock(m_impl->m_mutex);
    m_impl->HandWaitingToRecorder();
    return m_impl->Target().Played();
}

int SdlAudio::OutputRate() const {
    return m_impl->m_mixer.Rate();
}
int SdlAudio::OutputChannels() const {
    return m_impl->m_mixer.Channels();
}

}  // namespace engine

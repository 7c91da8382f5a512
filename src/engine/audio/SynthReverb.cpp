/*
 * Adds reverb and crossing echoes to a stereo buffer in place. Both effects feed a mono sum of the
 * input into circular delay lines and mix what comes out with the original. For loops they first
 * run the buffer's end through the lines and discard the output, so the lines already hold the
 * tail when frame 0 is processed. That pass has to come before the main one, which overwrites its
 * input.
 */
#include "engine/audio/SynthReverb.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::synth {
namespace {

// A delay line that feeds back through a low-pass, giving a train of echoes that grow duller.
// feedback_ must stay below 1 for them to die away.
class Comb {
public:
    explicit Comb(size_t size_) : m_line(std::max<size_t>(1, size_), 0.0f) {}
    float Process(float x_, float feedback_, float damp_) {
        // Reading the slot before refilling it makes the delay exactly one line length.
        const float out = m_line[m_at];
        // With damp_ at 0 the echo returns unfiltered; higher values blend in more of the previous
        // result and take off the highs.
        m_store = out * (1.0f - damp_) + m_store * damp_;
        m_line[m_at] = x_ + m_store * feedback_;
        m_at = m_at + 1 == m_line.size() ? 0 : m_at + 1;
        return out;
    }

private:
    std::vector<float> m_line;
    size_t m_at = 0;
    float m_store = 0.0f;
};

// Multiplies the echoes without a long tail: an impulse of 1 comes out as -1 at once, then as 1,
// 0.5 and 0.25, one line length apart.
class Allpass {
public:
    explicit Allpass(size_t size_) : m_line(std::max<size_t>(1, size_), 0.0f) {}
    float Process(float x_) {
        const float delayed = m_line[m_at];
        m_line[m_at] = x_ + delayed * 0.5f;
        m_at = m_at + 1 == m_line.size() ? 0 : m_at + 1;
        return delayed - x_;
    }

private:
    std::vector<float> m_line;
    size_t m_at = 0;
};

// Mutually prime delays (at 44.1 kHz); the right channel is spread a little longer.
constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpasses = {556, 441, 341, 225};
constexpr int kSpread = 23;

class Tank {
public:
    Tank(int rate_, int spread_) {
        // Keeps the delay times the same at other rates: 1116 frames become 1214 at 48000.
        const double scale = rate_ / 44100.0;
        for (int d : kCombs) {
            m_combs.emplace_back(static_cast<size_t>((d + spread_) * scale));
        }
        for (int d : kAllpasses) {
            m_allpasses.emplace_back(static_cast<size_t>((d + spread_) * scale));
        }
    }
    float Process(float x_, float feedback_, float damp_) {
        float sum = 0.0f;
        for (Comb& c : m_combs) {
            sum += c.Process(x_, feedback_, damp_);
        }
        // The all-passes run in series, each thickening the echoes of the one before.
        for (Allpass& a : m_allpasses) {
            sum = a.Process(sum);
        }
        return sum;
    }

private:
    std::vector<Comb> m_combs;
    std::vector<Allpass> m_allpasses;
};

// Frames of the end fed in ahead of a loop: long enough for the tail to fall 60 dB.
size_t Preroll(size_t frames_, double seconds_, int rate_) {
    return std::min(frames_, Frames(seconds_, rate_));
}

}  // namespace

void ApplyReverb(StereoBuffer& io_, const ReverbSettings& settings_, bool loop_, int rate_) {
    const size_t n = io_.Frames();
    if (n == 0) {
        return;
    }
    Tank left(rate_, 0);
    Tank right(rate_, kSpread);
    // Maps room to a feedback of 0.7 to 0.98, which stays below 1 so the tail always decays.
    const float feedback = 0.7f + 0.28f * std::clamp(settings_.room, 0.0f, 1.0f);
    const float damp = 0.4f * std::clamp(settings_.damping, 0.0f, 1.0f);
    const float wet = settings_.wet * 3.0f;
    // At width 1 each side hears only its own tank; at 0 both get half of each, which makes the
    // tail mono.
    const float wet1 = wet * (settings_.width / 2.0f + 0.5f);
    const float wet2 = wet * ((1.0f - settings_.width) / 2.0f);
    constexpr float kInputGain = 0.015f;
    if (loop_) {
        // The longest comb loses -20 log10(feedback) dB per trip round it.
        const double trip = (kCombs.back() + kSpread) / 44100.0;
        // A 60 dB loss is a factor of 1000, hence 3 over the log. The default room gives feedback
        // 0.896 and about 2.44 seconds, including the 0.1 margin.
        const double t60 = 3.0 * trip / -std::log10(feedback) + 0.1;
        for (size_t i = n - Preroll(n, t60, rate_); i < n; ++i) {
            const float x = (io_.left[i] + io_.right[i]) * kInputGain;
            left.Process(x, feedback, damp);
            right.Process(x, feedback, damp);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const float x = (io_.left[i] + io_.right[i]) * kInputGain;
        const float l = left.Process(x, feedback, damp);
        const float r = right.Process(x, feedback, damp);
        io_.left[i] = io_.left[i] * settings_.dry + l * wet1 + r * wet2;
        io_.right[i] = io_.right[i] * settings_.dry + r * wet1 + l * wet2;
    }
}

void ApplyPingPong(StereoBuffer& io_, double delaySeconds_, float feedback_, float wet_, bool loop_,
                   int rate_) {
    const size_t n = io_.Frames();
    const size_t d = std::max<size_t>(1, Frames(delaySeconds_, rate_));
    if (n == 0) {
        return;
    }
    std::vector<float> lineL(d, 0.0f);
    std::vector<float> lineR(d, 0.0f);
    size_t at = 0;
    float lpL = 0.0f;
    float lpR = 0.0f;
    // The cap keeps the echoes decaying.
    const float fb = std::clamp(feedback_, 0.0f, 0.95f);
    // Left echoes cross to the right and back; the low-pass softens each repeat.
    const auto step = [&](float inL_, float inR_, float& outL_, float& outR_) {
        outL_ = lineL[at];
        outR_ = lineR[at];
        lpL += 0.35f * (outL_ - lpL);
        lpR += 0.35f * (outR_ - lpR);
        // Only the left line receives input, so the first echo is on the left, the second on the
        // right after two delays, and so on, each crossing scaled by fb.
        lineL[at] = (inL_ + inR_) * 0.5f + lpR * fb;
        lineR[at] = lpL * fb;
        at = at + 1 == d ? 0 : at + 1;
    };
    float l = 0.0f;
    float r = 0.0f;
    if (loop_) {
        // The level falls by fb once per delay: 0.3 seconds at 0.5 gives about 3.09 seconds. The
        // lower bound avoids the logarithm of zero.
        const double t60 = 3.0 * delaySeconds_ / -std::log10(std::max(fb, 0.01f)) + 0.1;
        for (size_t i = n - Preroll(n, t60, rate_); i < n; ++i) {
            step(io_.left[i], io_.right[i], l, r);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        step(io_.left[i], io_.right[i], l, r);
        io_.left[i] += l * wet_;
        io_.right[i] += r * wet_;
    }
}

}  // namespace engine::synth

/*
 * Places sounds in mono or stereo buffers, measures them, sets their level and wraps the result as
 * clips. Most functions work in place and leave silent or empty input unchanged. The mono
 * NormaliseRms builds on the others: it measures with GatedRms and Peak, then either scales or
 * searches for the gain that reaches the target after Limit. Stereo code takes its length from the
 * left channel, so the right one must be at least as long.
 */
#include "engine/audio/SynthMix.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace engine::synth {

void MixInto(Buffer& dst_, const Buffer& src_, long offset_, float gain_, bool wrap_) {
    const long size = static_cast<long>(dst_.size());
    const long count = static_cast<long>(src_.size());
    if (size == 0 || count == 0) {
        return;
    }
    if (!wrap_) {
        // Skips source samples that fall before the start and those past the end. With 10
        // destination samples, 5 source samples and offset 8, only the first two are added; an
        // offset of -3 starts at source sample 3.
        const long from = std::max(0L, -offset_);
        const long to = std::min(count, size - offset_);
        for (long i = from; i < to; ++i) {
            dst_[static_cast<size_t>(offset_ + i)] += src_[static_cast<size_t>(i)] * gain_;
        }
        return;
    }
    // The remainder keeps the sign of offset_, so size is added before reducing again: -3 in a
    // buffer of 10 becomes 7.
    long at = ((offset_ % size) + size) % size;
    for (long i = 0; i < count; ++i) {
        dst_[static_cast<size_t>(at)] += src_[static_cast<size_t>(i)] * gain_;
        // A source longer than the destination goes round several times and piles up on itself.
        at = at + 1 == size ? 0 : at + 1;
    }
}

void MixInto(StereoBuffer& dst_, const Buffer& src_, long offset_, float gain_, float pan_,
             bool wrap_) {
    // Maps pan to an angle from 0 to a quarter turn, so cosine and sine keep the summed power
    // constant. With the factor below, centre gives 1 on both sides and a hard pan gives 1.414 on
    // one, about 3 dB more.
    const double angle = (std::clamp(pan_, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    // Centre stays at unity so a panned mix keeps the level of a mono one.
    const float norm = static_cast<float>(std::sqrt(2.0));
    MixInto(dst_.left, src_, offset_, gain_ * norm * static_cast<float>(std::cos(angle)), wrap_);
    MixInto(dst_.right, src_, offset_, gain_ * norm * static_cast<float>(std::sin(angle)), wrap_);
}

void MixInto(StereoBuffer& dst_, const StereoBuffer& src_, float gain_) {
    MixInto(dst_.left, src_.left, 0, gain_);
    MixInto(dst_.right, src_.right, 0, gain_);
}

float Peak(std::span<const float> samples_) {
    float peak = 0.0f;
    for (float s : samples_) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

float Peak(const StereoBuffer& buffer_) {
    return std::max(Peak(buffer_.left), Peak(buffer_.right));
}

float Rms(std::span<const float> samples_) {
    if (samples_.empty()) {
        return 0.0f;
    }
    double sum = 0.0;
    for (float s : samples_) {
        sum += static_cast<double>(s) * s;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

float GatedRms(std::span<const float> samples_, int channels_, int rate_, float gateDb_) {
    // Multiplying by the channel count keeps whole frames together in a block. The last block may
    // be shorter and is averaged over its own length.
    const size_t block = std::max<size_t>(1, Frames(0.01, rate_)) * std::max(1, channels_);
    std::vector<double> energy;
    for (size_t at = 0; at < samples_.size(); at += block) {
        const size_t n = std::min(block, samples_.size() - at);
        double sum = 0.0;
        for (size_t i = at; i < at + n; ++i) {
            sum += static_cast<double>(samples_[i]) * samples_[i];
        }
        energy.push_back(sum / static_cast<double>(n));
    }
    if (energy.empty()) {
        return 0.0f;
    }
    // Block energies are mean squares, so decibels are divided by 10: a gate of -20 dB keeps
    // blocks with at least 1 % of the loudest one's energy.
    const double gate =
        *std::max_element(energy.begin(), energy.end()) * std::pow(10.0, gateDb_ / 10.0);
    double sum = 0.0;
    size_t count = 0;
    for (double e : energy) {
        // In a silent buffer the gate is itself zero, so the second test is what leaves count at
        // zero and the result at 0.
        if (e >= gate && e > 0.0) {
            sum += e;
            ++count;
        }
    }
    return count == 0 ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

void Scale(Buffer& io_, float gain_) {
    for (float& s : io_) {
        s *= gain_;
    }
}

void Scale(StereoBuffer& io_, float gain_) {
    Scale(io_.left, gain_);
    Scale(io_.right, gain_);
}

void NormalisePeak(Buffer& io_, float peakDb_) {
    const float peak = Peak(io_);
    if (peak > 0.0f) {
        Scale(io_, DbToGain(peakDb_) / peak);
    }
}

void NormalisePeak(StereoBuffer& io_, float peakDb_) {
    const float peak = Peak(io_);
    if (peak > 0.0f) {
        Scale(io_, DbToGain(peakDb_) / peak);
    }
}

void Saturate(Buffer& io_, float driveDb_) {
    const float peak = Peak(io_);
    if (peak <= 0.0f) {
        return;
    }
    // Dividing by the peak makes the drive independent of the input level. At 6 dB the loudest
    // sample ends near tanh(2), about 0.96; the output is not scaled back to its old peak.
    const float drive = DbToGain(driveDb_) / peak;
    for (float& s : io_) {
        s = std::tanh(s * drive);
    }
}

namespace {

// Sliding minimum over [i - radius, i + radius] with a monotonic deque.
std::vector<float> SlidingMin(const std::vector<float>& in_, size_t radius_) {
    const size_t n = in_.size();
    std::vector<float> out(n, 1.0f);
    std::deque<size_t> window;
    // Running radius_ steps past the input lets the last outputs see their shortened windows.
    for (size_t j = 0; j < n + radius_; ++j) {
        if (j < n) {
            // An older value that is no smaller leaves the window sooner and can never be the
            // minimum again. Dropping it keeps the values rising from front to back, so the front
            // is the minimum.
            while (!window.empty() && in_[window.back()] >= in_[j]) {
                window.pop_back();
            }
            window.push_back(j);
        }
        if (j >= radius_) {
            const size_t i = j - radius_;
            // Written as a sum because i - radius_ would wrap below zero for unsigned indices.
            while (window.front() + radius_ < i) {
                window.pop_front();
            }
            out[i] = in_[window.front()];
        }
    }
    return out;
}

}  // namespace

void Limit(Buffer& io_, float ceilingDb_, int rate_) {
    // The small margin absorbs float rounding, so the result does not creep over the ceiling.
    const float ceiling = DbToGain(ceilingDb_) * 0.999f;
    const size_t n = io_.size();
    if (n == 0 || Peak(io_) <= ceiling) {
        return;
    }
    std::vector<float> need(n);
    for (size_t i = 0; i < n; ++i) {
        const float a = std::abs(io_[i]);
        // The gain each sample needs on its own: one at twice the ceiling needs 0.5.
        need[i] = a > ceiling ? ceiling / a : 1.0f;
    }
    // Hold the lowest gain around each peak, recover slowly, then smooth with a box no wider
    // than the hold: every averaged value is already at or below the gain the peak needs.
    const size_t radius = std::max<size_t>(1, Frames(0.0015, rate_));
    std::vector<float> held = SlidingMin(need, radius);
    const float recover = 1.0f - std::exp(-1.0f / (0.015f * rate_));
    float g = 1.0f;
    for (size_t i = 0; i < n; ++i) {
        // The gain drops at once but climbs back with a 15 ms time constant, and the minimum keeps
        // it from rising above the held value.
        g = std::min(held[i], g + (1.0f - g) * recover);
        held[i] = g;
    }
    double sum = 0.0;
    const auto at = [&](long i_) {
        // Frames outside the buffer count as full gain.
        return i_ < 0 || i_ >= static_cast<long>(n) ? 1.0 : static_cast<double>(held[i_]);
    };
    const long r = static_cast<long>(radius);
    for (long i = -r; i <= r; ++i) {
        sum += at(i);
    }
    for (long i = 0; i < static_cast<long>(n); ++i) {
        const float gain = static_cast<float>(sum / static_cast<double>(2 * r + 1));
        // Near the ends the box takes in those ones and can average above what a peak needs, so
        // the sample's own limit has the last word.
        io_[static_cast<size_t>(i)] *= std::min(gain, need[static_cast<size_t>(i)]);
        // Moves the box one frame on without summing it again.
        sum += at(i + r + 1) - at(i - r);
    }
}

void NormaliseRms(Buffer& io_, float rmsDb_, float ceilingDb_, int rate_) {
    // Limiting more than this would flatten a sound's attack; it then ends up a little quiet.
    constexpr float kMostLimitingDb = 8.0f;
    const float rms = GatedRms(io_, 1, rate_);
    const float peak = Peak(io_);
    if (rms <= 0.0f || peak <= 0.0f) {
        return;
    }
    const float target = DbToGain(rmsDb_);
    const float ceiling = DbToGain(ceilingDb_);
    // If plain gain keeps the peak under the ceiling, no limiting is needed: peak 0.5 and rms 0.1
    // with a target of 0.2 would peak at 1.0.
    if (peak * target / rms <= ceiling) {
        Scale(io_, target / rms);
        return;
    }
    // Level after limiting grows with the gain going in, so bisect on that gain (in dB).
    const auto limited = [&](float gainDb_) {
        // Each trial starts from the untouched input, so limiting does not build up across the
        // search.
        Buffer copy(io_);
        Scale(copy, DbToGain(gainDb_));
        Limit(copy, ceilingDb_, rate_);
        return copy;
    };
    // At lo the peak just meets the ceiling, so the search begins where limiting starts to matter.
    float lo = GainToDb(ceiling / peak);
    float hi = std::min(GainToDb(target / rms) + kMostLimitingDb, lo + kMostLimitingDb);
    // When even the strongest permitted gain is too quiet it is used as it is; equal bounds also
    // skip the search.
    if (GatedRms(limited(hi), 1, rate_) < target) {
        lo = hi;
    }
    // An 8 dB range halves to under 0.02 dB in nine steps; the step count is a backstop.
    for (int step = 0; step < 14 && hi - lo > 0.02f; ++step) {
        const float mid = 0.5f * (lo + hi);
        (GatedRms(limited(mid), 1, rate_) < target ? lo : hi) = mid;
    }
    // Taking lo settles on the quieter side of the final interval.
    io_ = limited(lo);
}

void NormaliseRms(StereoBuffer& io_, float rmsDb_, float ceilingDb_, int rate_) {
    // Interleaving lets both channels share each measuring block, and the single gain below
    // preserves the stereo balance.
    std::vector<float> interleaved(io_.Frames() * 2);
    for (size_t i = 0; i < io_.Frames(); ++i) {
        interleaved[2 * i] = io_.left[i];
        interleaved[2 * i + 1] = io_.right[i];
    }
    const float rms = GatedRms(interleaved, 2, rate_);
    const float peak = Peak(io_);
    if (rms <= 0.0f || peak <= 0.0f) {
        return;
    }
    Scale(io_, std::min(DbToGain(rmsDb_) / rms, DbToGain(ceilingDb_) * 0.999f / peak));
}

AudioClipPtr MakeClip(std::string name_, const Buffer& mono_, int rate_) {
    return std::make_shared<const AudioClip>(std::move(name_), rate_, 1, mono_);
}

AudioClipPtr MakeClip(std::string name_, const StereoBuffer& stereo_, int rate_) {
    // Clip samples go in as left, right for each frame, matching the channel count of 2 passed
    // below.
    std::vector<float> interleaved(stereo_.Frames() * 2);
    for (size_t i = 0; i < stereo_.Frames(); ++i) {
        interleaved[2 * i] = stereo_.left[i];
        interleaved[2 * i + 1] = stereo_.right[i];
    }
    return std::make_shared<const AudioClip>(std::move(name_), rate_, 2, std::move(interleaved));
}

}  // namespace engine::synth

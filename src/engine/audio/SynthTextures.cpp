/*
 * Makes raw material for sound effects by multiplying, filtering and adding sample buffers. The
 * burst and the glide start from an envelope buffer and multiply their source into it in place, so
 * the envelope fixes their length. Grains are mixed into the caller's buffer using the caller's
 * random stream, while formants sum filtered copies of an input into a new buffer.
 */
#include "engine/audio/SynthTextures.h"

#include <cmath>

#include "engine/audio/SynthEnvelope.h"
#include "engine/audio/SynthFilter.h"
#include "engine/audio/SynthMix.h"

namespace engine::synth {

Buffer NoiseBurst(double seconds_, double attack_, double tau_, double lowHz_, double highHz_,
                  uint64_t seed_, int rate_) {
    Buffer out = ExpEnvelope{attack_, tau_, seconds_}.Render(rate_);
    Noise noise(seed_);
    Biquad lp;
    Biquad hp;
    lp.Set(Biquad::Type::Lowpass, highHz_, 0.7071, rate_);
    hp.Set(Biquad::Type::Highpass, lowHz_, 0.7071, rate_);
    for (float& s : out) {
        s *= hp.Process(lp.Process(noise.White()));
    }
    return out;
}

Buffer GlideTone(double fromHz_, double toHz_, double glideSeconds_, const Buffer& envelope_,
                 Wave wave_, int rate_) {
    Buffer out = envelope_;
    Oscillator osc(wave_, rate_);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate_;
        out[i] *= osc.Next(ExpSweep(fromHz_, toHz_, t, glideSeconds_));
    }
    return out;
}

void AddGrains(Buffer& out_, Noise& rng_, double from_, double to_, int count_, float amp_,
               double grainTau_, int rate_) {
    const Buffer shape = ExpEnvelope{0.0004, grainTau_, grainTau_ * 5.0}.Render(rate_);
    Buffer grain(shape.size());
    for (int g = 0; g < count_; ++g) {
        // Squaring the position bunches grains at the start, as a crunch collapses.
        const double u = rng_.Uniform();
        const double at = from_ + (to_ - from_) * u * u;
        // The draw that places a grain also sets its level, so later ones are quieter: u = 0.5
        // lands a quarter of the way along and scales by 0.5^1.5, about 0.35.
        const float a = amp_ * rng_.Range(0.3f, 1.0f) * static_cast<float>(std::pow(1.0 - u, 1.5));
        for (size_t i = 0; i < grain.size(); ++i) {
            grain[i] = shape[i] * rng_.White();
        }
        MixInto(out_, grain, static_cast<long>(Frames(at, rate_)), a);
    }
}

Buffer Formants(const Buffer& in_, const std::vector<Formant>& formants_, double q_, int rate_) {
    Buffer out(in_.size(), 0.0f);
    for (const Formant& f : formants_) {
        // Each formant gets a fresh filter and reads the dry input, so no band colours another.
        Biquad bp;
        bp.Set(Biquad::Type::Bandpass, f.hz, q_, rate_);
        for (size_t i = 0; i < in_.size(); ++i) {
            out[i] += f.gain * bp.Process(in_[i]);
        }
    }
    return out;
}

}  // namespace engine::synth

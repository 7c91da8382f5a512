/*
 * Turns one played note into a finished buffer for each instrument colour. The sustained voices
 * start from a rendered envelope, which fixes the length, and multiply the tone into it sample by
 * sample; the plucked and struck ones call a shared string or bar model with their own settings.
 * Most end with a low-pass that softens the top. Oscillators and filters are local to each call,
 * so they carry nothing from one note to the next.
 */
#include "lumenfold/audio/MusicInstruments.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SynthEnvelope.h"
#include "engine/audio/SynthFilter.h"
#include "engine/audio/SynthVoices.h"

namespace lf::music {

using namespace engine::synth;

namespace {

constexpr int kRate = kDefaultRate;

double Detune(double hz_, double cents_) {
    return hz_ * std::pow(2.0, cents_ / 1200.0);
}

}  // namespace

Buffer EPiano(const PlayedNote& note_) {
    const Adsr adsr{0.004, 3.0, 0.25f, 0.35};
    Buffer out = adsr.Render(note_.gate);
    FmOperator body(1.0);
    FmOperator tine(7.0);
    const double bright = 0.6 + 0.6 * note_.velocity;
    // The FM index and the tine both fade exponentially; stepped by multiplication.
    const double indexStep = std::exp(-1.0 / (0.4 * kRate));
    const double pingStep = std::exp(-1.0 / (0.05 * kRate));
    double indexFade = 1.0;
    double ping = 0.12;
    for (size_t i = 0; i < out.size(); ++i) {
        // The index falls from 1.55 to 0.25 times bright with a time constant of 0.4 s; at
        // velocity 0.5 that is from about 1.4 towards 0.23. The tine fades much sooner, with 0.05
        // s.
        const double index = bright * (0.25 + 1.3 * indexFade);
        const float v =
            body.Next(note_.hz, index) + static_cast<float>(ping) * tine.Next(note_.hz, 1.0);
        out[i] *= v;
        indexFade *= indexStep;
        ping *= pingStep;
    }
    Lowpass(out, 4500.0);
    return out;
}

Buffer Flute(const PlayedNote& note_) {
    const Adsr adsr{0.07, 0.3, 0.8f, 0.2};
    Buffer out = adsr.Render(note_.gate);
    Oscillator sine(Wave::Sine);
    Oscillator tri(Wave::Triangle);
    Oscillator vib(Wave::Sine);
    Noise breath(note_.seed);
    Biquad breathBand;
    breathBand.Set(Biquad::Type::Bandpass, note_.hz * 2.0, 2.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // No vibrato for the first 0.25 s, then it grows to full depth at 0.65 s: 0.4 percent,
        // about 1.8 Hz either way on a 440 Hz note.
        const double depth = 0.004 * std::clamp((t - 0.25) / 0.4, 0.0, 1.0);
        const double hz = note_.hz * (1.0 + depth * vib.Next(5.2));
        const float tone = sine.Next(hz) + 0.18f * tri.Next(hz * 2.0);
        out[i] *= tone + 0.25f * breathBand.Process(breath.White());
    }
    Lowpass(out, 3500.0);
    return out;
}

Buffer WarmPad(const PlayedNote& note_) {
    const Adsr adsr{0.5, 0.8, 0.8f, 1.2};
    Buffer out = adsr.Render(note_.gate);
    Oscillator a(Wave::Saw, kRate, 0.0);
    Oscillator b(Wave::Saw, kRate, 0.37);
    Oscillator sub(Wave::Sine);
    Biquad lp;
    // The cutoff follows the note up to 350 Hz and stays at 1400 Hz above that; a 220 Hz note gets
    // 880 Hz.
    lp.Set(Biquad::Type::Lowpass, std::min(1400.0, note_.hz * 4.0), 0.6);
    const double ha = Detune(note_.hz, -7.0);
    const double hb = Detune(note_.hz, 7.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const float v = 0.5f * (a.Next(ha) + b.Next(hb)) + 0.35f * sub.Next(note_.hz * 0.5);
        out[i] *= lp.Process(v);
    }
    return out;
}

Buffer GlassPad(const PlayedNote& note_) {
    const Adsr adsr{1.2, 1.0, 0.85f, 2.0};
    Buffer out = adsr.Render(note_.gate);
    Oscillator a(Wave::Triangle, kRate, 0.0);
    Oscillator b(Wave::Triangle, kRate, 0.5);
    Oscillator c(Wave::Sine, kRate, 0.25);
    // The seed picks the starting phase, so overlapping notes with different seeds need not
    // shimmer together: 137 gives 0.37.
    Oscillator lfo(Wave::Sine, kRate, note_.seed % 100 / 100.0);
    const double ha = Detune(note_.hz, -5.0);
    const double hb = Detune(note_.hz, 5.0);
    float shimmer = 1.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        // The slow shimmer only needs updating every few milliseconds.
        if (i % 64 == 0) {
            // Stepped once per 64 samples, the oscillator needs 64 times the rate to keep its 0.3
            // Hz cycle.
            shimmer = 0.85f + 0.15f * lfo.Next(0.3 * 64.0);
        }
        out[i] *= 0.4f * (a.Next(ha) + b.Next(hb)) + 0.3f * shimmer * c.Next(note_.hz * 2.0);
    }
    Lowpass(out, 2200.0);
    return out;
}

Buffer Harp(const PlayedNote& note_) {
    PluckShape shape;
    shape.decay = 2.2;
    shape.brightness = 0.35f + 0.3f * note_.velocity;
    shape.pickPosition = 0.22f;
    Buffer out = Pluck(note_.hz, note_.gate + 1.8, shape, note_.seed);
    Lowpass(out, 6000.0);
    return out;
}

Buffer Nylon(const PlayedNote& note_) {
    PluckShape shape;
    shape.decay = 1.6;
    shape.brightness = 0.2f + 0.2f * note_.velocity;
    shape.pickPosition = 0.3f;
    // Damping starts 0.1 s after the gate and the buffer ends 0.45 s after it, which leaves 0.35 s
    // for the string to die away.
    shape.muteAt = note_.gate + 0.1;
    shape.muteDecay = 0.25;
    Buffer out = Pluck(note_.hz, note_.gate + 0.45, shape, note_.seed);
    Lowpass(out, 3000.0);
    return out;
}

Buffer PluckBass(const PlayedNote& note_) {
    PluckShape shape;
    shape.decay = 1.4;
    shape.brightness = 0.1f;
    shape.pickPosition = 0.35f;
    shape.muteAt = note_.gate;
    shape.muteDecay = 0.12;
    Buffer out = Pluck(note_.hz, note_.gate + 0.25, shape, note_.seed);
    Lowpass(out, 900.0);
    return out;
}

Buffer SineBass(const PlayedNote& note_) {
    const Adsr adsr{0.012, 0.4, 0.7f, 0.25};
    Buffer out = adsr.Render(note_.gate);
    Oscillator s(Wave::Sine);
    Oscillator t(Wave::Triangle);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] *= s.Next(note_.hz) + 0.15f * t.Next(note_.hz * 2.0);
    }
    return out;
}

Buffer Marimba(const PlayedNote& note_) {
    return Mallet(note_.hz, note_.gate + 0.9, 0.28, 0.25f + 0.4f * note_.velocity);
}

Buffer Glock(const PlayedNote& note_) {
    // The gate is not used: a struck bar rings equally long whether the written note is short or
    // long.
    Buffer out = Chime(note_.hz, 1.6, 0.45, 0.35f + 0.3f * note_.velocity);
    Lowpass(out, 7000.0);
    return out;
}

Buffer Celesta(const PlayedNote& note_) {
    Buffer out = Chime(note_.hz, 3.5, 1.1, 0.3f);
    Lowpass(out, 5000.0);
    return out;
}

Buffer DeepBell(const PlayedNote& note_) {
    Buffer out = Bell(note_.hz, 5.0, 1.6, 0.35f);
    Lowpass(out, 2500.0);
    return out;
}

Buffer Reed(const PlayedNote& note_) {
    const Adsr adsr{0.045, 0.4, 0.75f, 0.18};
    Buffer out = adsr.Render(note_.gate);
    Oscillator sq(Wave::Square);
    Oscillator vib(Wave::Sine);
    Biquad lp;
    // A square wave has only odd harmonics; a cutoff at three times the pitch rolls them off from
    // the third upward, at the same point for low and high notes.
    lp.Set(Biquad::Type::Lowpass, note_.hz * 3.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double depth = 0.003 * std::clamp((t - 0.3) / 0.5, 0.0, 1.0);
        out[i] *= lp.Process(0.7f * sq.Next(note_.hz * (1.0 + depth * vib.Next(4.8))));
    }
    Lowpass(out, 2800.0);
    return out;
}

}  // namespace lf::music

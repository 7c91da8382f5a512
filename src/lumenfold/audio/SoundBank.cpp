/*
 * Synthesises the game's sound effects from oscillators, noise and filters. MakeSound looks up an
 * effect's length and returns a clip holding a callback; when that runs, Finished gets the raw
 * samples from Render, then removes DC, fades the edges and sets the level. Most recipes start
 * from a silent buffer of the final length and mix layers into it with Add, so the length in the
 * recipe and the one in kSoundFrames must agree. The name and length tables are indexed by SoundId
 * and must keep its order.
 */
#include "lumenfold/audio/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/audio/SynthEnvelope.h"
#include "engine/audio/SynthFilter.h"
#include "engine/audio/SynthMix.h"
#include "engine/audio/SynthTextures.h"
#include "engine/audio/SynthVoices.h"
#include "engine/core/Log.h"

namespace lf {

using namespace engine::synth;

namespace {

// Seconds divides by this rate while Silence and Add rely on the default of Frames, so the two
// must stay equal or sweeps would drift from their buffers.
constexpr int kRate = kDefaultRate;
// As amplitudes, -12 dB is about 0.25 of full scale and the -1.5 dB ceiling about 0.84.
constexpr float kEffectRmsDb = -12.0f;
constexpr float kCeilingDb = -1.5f;

// The cast comes before the division, otherwise whole-number division would drop the fraction:
// frame 11025 at 44100 Hz must give 0.25, not 0.
double Seconds(size_t frame_) {
    return static_cast<double>(frame_) / kRate;
}

Buffer Silence(double seconds_) {
    return Buffer(Frames(seconds_), 0.0f);
}

// The start time becomes a whole frame offset, so 0.075 s is frame 3307 or 3308 at 44.1 kHz,
// depending on how Frames rounds.
void Add(Buffer& dst_, const Buffer& src_, double at_ = 0.0, float gain_ = 1.0f) {
    MixInto(dst_, src_, static_cast<long>(Frames(at_)), gain_);
}

// Each partial is a frequency ratio, a gain and a decay time, so these sound at 1250, 2875 and 625
// Hz. All fade within a few hundredths of a second, which makes a click rather than a note.
Buffer ButtonSound() {
    Buffer out = Silence(0.08);
    Add(out,
        Modal(1250.0, 0.08, {{1.0, 1.0f, 0.012}, {2.3, 0.35f, 0.006}, {0.5, 0.5f, 0.014}}, 0.0015));
    Add(out, NoiseBurst(0.03, 0.001, 0.003, 1500.0, 5000.0, 11), 0.0, 0.5f);
    Lowpass(out, 6000.0);
    return out;
}

Buffer TickSound() {
    Buffer out = Silence(0.05);
    Add(out, Modal(2600.0, 0.05, {{1.0, 1.0f, 0.007}, {1.7, 0.3f, 0.004}}, 0.001));
    Add(out, NoiseBurst(0.02, 0.0008, 0.002, 3000.0, 8000.0, 12), 0.0, 0.35f);
    Lowpass(out, 9000.0);
    return out;
}

Buffer PurchaseSound() {
    Buffer out = Silence(0.85);
    Add(out, Chime(MidiToHz(83), 0.4, 0.12, 0.6f));          // B5
    // The last two chimes start together: the faint one is twelve semitones above E6 and only
    // brightens it.
    Add(out, Chime(MidiToHz(88), 0.75, 0.32, 0.6f), 0.075);  // E6
    Add(out, Chime(MidiToHz(100), 0.5, 0.15, 0.2f), 0.075, 0.12f);
    Lowpass(out, 9000.0);
    return out;
}

Buffer DingdingSound() {
    // All decays scale with tau_ and the higher partials die sooner, as in a struck bell. Five
    // time constants bring an exponential below 1 %, so cutting there is inaudible. With tau_ at
    // 0.22 a note lasts 1.1 s, and the second, starting at 0.15, ends at 1.25 s, inside the 1.3 s
    // buffer.
    const auto handbell = [](double hz_, double tau_) {
        return Modal(hz_, tau_ * 5.0,
                     {{1.0, 1.0f, tau_},
                      {2.0, 0.12f, tau_ * 0.5},
                      {3.0, 0.35f, tau_ * 0.4},
                      {4.2, 0.1f, tau_ * 0.2},
                      {5.4, 0.06f, tau_ * 0.12}},
                     0.002);
    };
    Buffer out = Silence(1.3);
    Add(out, handbell(MidiToHz(84), 0.22));        // C6
    Add(out, handbell(MidiToHz(88), 0.22), 0.15);  // E6
    Lowpass(out, 8000.0);
    return out;
}

// Two falling notes, the second lower and longer. GlideTone makes the first; the second is built
// by hand because its pitch also needs a vibrato.
Buffer FailSound() {
    Buffer out = Silence(0.75);
    const Adsr first{0.008, 0.15, 0.7f, 0.06};
    const Adsr second{0.008, 0.3, 0.6f, 0.2};
    Add(out, GlideTone(MidiToHz(67), MidiToHz(64), 0.18, first.Render(0.18), Wave::Triangle));
    // The buffer holds the envelope first, and the loop multiplies the tone into it, so the
    // envelope alone decides the note's length.
    Buffer low = second.Render(0.32);
    Oscillator osc(Wave::Triangle);
    Oscillator vib(Wave::Sine);
    for (size_t i = 0; i < low.size(); ++i) {
        const double hz = ExpSweep(MidiToHz(63), MidiToHz(59), Seconds(i), 0.4);
        // The vibrato sways the pitch by 0.6 % either way, six times a second. It multiplies the
        // frequency, so it stays equally wide in musical terms as the note falls.
        low[i] *= osc.Next(hz * (1.0 + 0.006 * vib.Next(6.0)));
    }
    Add(out, low, 0.22);
    Lowpass(out, 1800.0);
    return out;
}

Buffer ErrorSound() {
    Buffer out = Silence(0.38);
    const Adsr beep{0.006, 0.05, 0.8f, 0.04};
    // The oscillators are made inside the loop, so both beeps start from the same phase and sound
    // alike. The second begins at 0.17 s.
    for (int i = 0; i < 2; ++i) {
        Buffer b = beep.Render(0.09);
        Oscillator sq(Wave::Square);
        Oscillator sub(Wave::Sine);
        for (float& s : b) {
            s *= 0.45f * sq.Next(233.0) + 0.7f * sub.Next(233.0);
        }
        Add(out, b, i * 0.17);
    }
    // A square wave has only odd harmonics, here 233, 699, 1165 Hz and up, so this cut keeps
    // mainly the first two and takes the harshness off.
    Lowpass(out, 1100.0);
    return out;
}

Buffer CrunchSound() {
    Buffer out = Silence(0.45);
    // One generator serves both bites, so the second draws fresh grains instead of repeating the
    // first.
    Noise rng(21);
    for (int bite = 0; bite < 2; ++bite) {
        const double at = bite * 0.19;
        Buffer grains = Silence(0.45);
        AddGrains(grains, rng, at, at + 0.12, 70, 0.8f, 0.0012);
        // Each bite gets its own filter, so no ringing carries over from the last one, and the
        // second is centred lower to sound duller.
        Biquad bp;
        bp.Set(Biquad::Type::Bandpass, bite == 0 ? 1800.0 : 1500.0, 0.9);
        for (float& s : grains) {
            s = bp.Process(s);
        }
        Add(out, grains);
        // The soft, closed-mouth body under the crackle.
        Add(out, NoiseBurst(0.15, 0.01, 0.04, 120.0, 500.0, 22 + bite), at, 0.5f);
    }
    // Saturation adds new high harmonics, so it has to come before the lowpass that softens them.
    Saturate(out, 8.0f);
    Lowpass(out, 4000.0);
    return out;
}

// Filtered pink noise whose pitch and loudness both rise and fall once. The loudness peaks at
// about 0.20 s and the filter centre at about 0.21 s, where it reaches 2050 Hz.
Buffer WooshSound() {
    const double length = 0.5;
    Buffer out = Silence(length);
    Noise noise(31);
    Biquad low;
    Biquad high;
    for (size_t i = 0; i < out.size(); ++i) {
        const double u = Seconds(i) / length;
        // The centre barely moves in 16 frames, about 0.36 ms, so the coefficients are renewed
        // only that often. Frame 0 passes the test, which sets both filters before their first
        // use.
        if (i % 16 == 0) {
            // Centre rises to the pass-by and falls away after it.
            const double centre = 350.0 + 1700.0 * std::pow(std::sin(kPi * std::pow(u, 0.8)), 2.0);
            low.Set(Biquad::Type::Bandpass, centre, 1.1);
            high.Set(Biquad::Type::Bandpass, centre * 2.1, 1.5);
        }
        const float n = noise.Pink();
        // The squared sine is zero at both ends, so the sound needs no separate fades. The power
        // 0.75 moves the peak ahead of the middle: u to the 0.75 is one half at u = 0.4.
        const double swell = std::pow(std::sin(kPi * std::pow(u, 0.75)), 2.0);
        out[i] = static_cast<float>(swell) * (low.Process(n) + 0.35f * high.Process(n));
    }
    Lowpass(out, 6000.0);
    return out;
}

// A short bark: a saw with some breath noise takes the envelope's shape, then passes through
// formant bands as a voice would.
Buffer FoxSound() {
    const double length = 0.2;
    Buffer env = ExpEnvelope{0.008, 0.05, length}.Render();
    Buffer source = env;
    Oscillator saw(Wave::Saw);
    Noise breath(41);
    for (size_t i = 0; i < source.size(); ++i) {
        const double t = Seconds(i);
        const double hz =
            t < 0.03 ? ExpSweep(620.0, 1150.0, t, 0.03) : ExpSweep(1150.0, 760.0, t - 0.03, 0.12);
        source[i] *= saw.Next(hz) + 0.15f * breath.White();
    }
    Buffer out = Formants(source, {{900.0, 1.0f}, {1700.0, 0.6f}, {2700.0, 0.25f}});
    Lowpass(out, 4000.0);
    return out;
}

// One chirp between two pitches. seed_ feeds no noise here; it only picks the oscillator's third
// argument, a fraction in sevenths, so seeds 1, 2 and 3 give 1/7, 2/7 and 3/7, and seeds seven
// apart give the same chirp.
Buffer Squeak(double fromHz_, double toHz_, double length_, uint64_t seed_) {
    const Adsr adsr{0.01, 0.05, 0.8f, 0.03};
    // The 0.03 s release follows the held part, so it is taken off first to make the whole chirp
    // last length_. Pass a length_ above 0.03.
    Buffer out = adsr.Render(length_ - 0.03);
    Oscillator tri(Wave::Triangle, kRate, static_cast<double>(seed_ % 7) / 7.0);
    Oscillator vib(Wave::Sine);
    for (size_t i = 0; i < out.size(); ++i) {
        const double hz = ExpSweep(fromHz_, toHz_, Seconds(i), length_);
        // A fast 32 Hz vibrato of 2.5 %, which at 2000 Hz is 50 Hz either way, gives the rubbery
        // tremble.
        out[i] *= tri.Next(hz * (1.0 + 0.025 * vib.Next(32.0)));
    }
    Lowpass(out, 4500.0);
    return out;
}

Buffer SqueakSound() {
    Buffer out = Silence(0.2);
    Add(out, Squeak(1800.0, 2500.0, 0.15, 1));
    return out;
}

Buffer Squeak2Sound() {
    Buffer out = Silence(0.25);
    Add(out, Squeak(2400.0, 2000.0, 0.08, 2));
    // The first chirp lasts 0.08 s, so starting at 0.11 leaves a gap of 30 ms and the two are
    // heard apart.
    Add(out, Squeak(2700.0, 2150.0, 0.1, 3), 0.11);
    return out;
}

Buffer BalloonSound() {
    Buffer out = Silence(0.3);
    Add(out, NoiseBurst(0.12, 0.0015, 0.008, 300.0, 6000.0, 51));
    // A low thump under the bang; the glide takes 0.06 s but the envelope lets it ring on for 0.15
    // s.
    Add(out, GlideTone(180.0, 70.0, 0.06, ExpEnvelope{0.002, 0.025, 0.15}.Render()), 0.0, 0.8f);
    // The torn rubber flapping once or twice.
    Add(out, NoiseBurst(0.03, 0.001, 0.004, 500.0, 3000.0, 52), 0.028, 0.3f);
    Add(out, NoiseBurst(0.03, 0.001, 0.003, 500.0, 3000.0, 53), 0.05, 0.18f);
    Lowpass(out, 7000.0);
    return out;
}

Buffer DamageSound() {
    Buffer out = Silence(0.5);
    Add(out, GlideTone(140.0, 55.0, 0.12, ExpEnvelope{0.003, 0.06, 0.3}.Render()));
    Add(out, NoiseBurst(0.15, 0.002, 0.03, 60.0, 350.0, 61), 0.0, 0.6f);
    // "Ouch": a short falling voice through an open vowel.
    const Adsr voice{0.015, 0.1, 0.7f, 0.08};
    Buffer ow = GlideTone(430.0, 300.0, 0.2, voice.Render(0.16), Wave::Saw);
    // The voice enters 0.05 s after the thump, so the blow is heard first and the cry answers it.
    Add(out, Formants(ow, {{650.0, 1.0f}, {1050.0, 0.5f}, {2400.0, 0.12f}}), 0.05, 0.7f);
    Lowpass(out, 3500.0);
    return out;
}

Buffer PickupSound() {
    Buffer out = Silence(0.75);
    constexpr std::array<int, 4> kArp = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (size_t i = 0; i < kArp.size(); ++i) {
        // Notes start 55 ms apart and each is 0.1 softer than the last: the fourth enters at 0.165
        // s with gain 0.5. The later ones ring over the earlier, which builds the chord.
        Add(out, Chime(MidiToHz(kArp[i]), 0.5, 0.16, 0.6f), i * 0.055, 0.8f - 0.1f * i);
    }
    Noise rng(71);
    for (int i = 0; i < 9; ++i) {
        // The sparkles are scattered from 0.12 to 0.47 s, so they begin while the arpeggio is
        // still climbing.
        const double at = 0.12 + 0.35 * rng.Uniform();
        Add(out, Chime(rng.Range(3000.0f, 5500.0f), 0.2, 0.04, 0.1f), at, rng.Range(0.08f, 0.2f));
    }
    Add(out, GlideTone(900.0, 2600.0, 0.25, ExpEnvelope{0.01, 0.12, 0.4}.Render()), 0.0, 0.12f);
    Lowpass(out, 9000.0);
    return out;
}

// Layers a filtered rumble, tumbling chunks and powdery grains. One generator supplies the
// rumble's noise and then the chunks and grains, so changing the length or the number of draws
// early on changes everything drawn later.
Buffer AvalancheSound() {
    const double length = 2.8;
    Buffer out = Silence(length);
    Noise noise(81);
    Noise wobble(82);
    Biquad lp;
    OnePole slow;
    slow.SetLowpass(3.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        if (i % 32 == 0) {
            // The cutoff climbs from 140 Hz to 400 Hz at the middle, 1.4 s, and sinks back, so the
            // rumble opens up and closes again.
            lp.Set(Biquad::Type::Lowpass, 140.0 + 260.0 * std::sin(kPi * t / length), 0.8);
        }
        // Both halves equal 1 at 0.4 s, so they join smoothly. The decay still stands at about
        // 0.07 when the buffer ends at 2.8 s, which is why the closing fade is needed.
        const double swell =
            t < 0.4 ? std::pow(std::sin(kPi * t / 0.8), 2.0) : std::exp(-(t - 0.4) / 0.9);
        // White noise kept below 3 Hz is very weak, so it is multiplied by 12 before use. The
        // clamp then holds the surge between 0.4 and 1.0, so a large swing can neither flip the
        // sign nor overload the mix.
        const float surge =
            0.7f + 0.3f * std::clamp(slow.Process(wobble.White()) * 12.0f, -1.0f, 1.0f);
        out[i] = static_cast<float>(swell) * surge * lp.Process(noise.Brown());
    }
    // Chunks tumbling in the rumble, then powdery snow settling.
    for (int i = 0; i < 24; ++i) {
        const double at = 0.05 + 1.9 * noise.Uniform();
        // Later chunks are quieter: one at 0.05 s gets a gain of about 0.34, one at 1.95 s about
        // 0.07.
        const float gain = 0.35f * static_cast<float>(std::exp(-at / 1.2));
        Add(out,
            GlideTone(noise.Range(70.0f, 120.0f), 45.0, 0.1,
                      ExpEnvelope{0.006, 0.05, 0.3}.Render()),
            at, gain);
    }
    // The powder has a buffer of its own so that its lowpass leaves the chunks already mixed
    // alone.
    Buffer powder = Silence(length);
    AddGrains(powder, noise, 0.1, 2.2, 260, 0.25f, 0.002);
    Lowpass(powder, 1400.0);
    Add(out, powder);
    FadeOut(out, 0.4);
    return out;
}

// Droplets are tiny rising bubbles (the pitch lifts as the cavity closes) plus a tick.
void AddDroplets(Buffer& out_, Noise& rng_, int count_, float amp_) {
    const double length = Seconds(out_.size());
    for (int i = 0; i < count_; ++i) {
        // No droplet starts in the last 0.05 s, so late ones have room for most of their ring: a
        // tau of 0.006 lasts 0.036 s. The buffer must be longer than 0.05 s, or the start time
        // turns negative.
        const double at = (length - 0.05) * rng_.Uniform();
        const double hz = rng_.Range(1400.0f, 4200.0f);
        const double tau = rng_.Range(0.003f, 0.009f);
        const float a = amp_ * rng_.Range(0.2f, 1.0f);
        Add(out_, GlideTone(hz, hz * 1.25, tau * 4.0, ExpEnvelope{0.0008, tau, tau * 6.0}.Render()),
            at, a);
        // Each tick takes its seed from rng_, so ticks differ from one another instead of
        // repeating one burst.
        Add(out_, NoiseBurst(0.006, 0.0004, 0.0008, 2500.0, 9000.0, rng_.Bits()), at, a * 0.4f);
    }
}

// The steady hiss under both rain sounds: pink noise between lowHz_ and highHz_, plus brown noise
// below 500 Hz scaled by rumble_. A rumble_ of 0 silences that low part.
Buffer RainBed(double length_, uint64_t seed_, double lowHz_, double highHz_, float rumble_) {
    Buffer out = Silence(length_);
    Noise noise(seed_);
    Biquad hp;
    Biquad lp;
    Biquad roar;
    OnePole flutter;
    hp.Set(Biquad::Type::Highpass, lowHz_, 0.7071);
    lp.Set(Biquad::Type::Lowpass, highHz_, 0.7071);
    roar.Set(Biquad::Type::Lowpass, 500.0, 0.7071);
    flutter.SetLowpass(2.0);
    for (float& s : out) {
        // Noise kept below 2 Hz is faint, so it is raised 15 times and clamped, letting the level
        // wander between 0.7 and 1.3 like gusts.
        const float gust = 1.0f + std::clamp(flutter.Process(noise.White()) * 15.0f, -0.3f, 0.3f);
        s = gust * (hp.Process(lp.Process(noise.Pink())) + rumble_ * roar.Process(noise.Brown()));
    }
    return out;
}

Buffer RainSound() {
    Buffer out = RainBed(3.5, 91, 500.0, 7000.0, 0.0f);
    // Lowers the hiss before the droplets go in, so they stand out. The saturation below depends
    // on level, so this value changes the tone as well as the balance.
    Scale(out, 0.35f);
    Noise rng(92);
    AddDroplets(out, rng, 130, 0.4f);
    Saturate(out, 4.0f);
    FadeIn(out, 0.3);
    FadeOut(out, 0.4);
    return out;
}

// Denser and wider than RainSound: 520 droplets in 4 s is 130 a second, against about 37 there,
// and the bed adds the low roar.
Buffer HeavyRainSound() {
    Buffer out = RainBed(4.0, 101, 250.0, 9500.0, 0.7f);
    Scale(out, 0.6f);
    Noise rng(102);
    AddDroplets(out, rng, 520, 0.45f);
    // Splashes from larger drops.
    for (int i = 0; i < 40; ++i) {
        // Splashes last 0.08 s and start by 3.9 s, so the last one ends by 3.98, inside the 4 s
        // buffer.
        const double at = 3.9 * rng.Uniform();
        Add(out, NoiseBurst(0.08, 0.002, 0.015, 600.0, 4000.0, rng.Bits()), at,
            rng.Range(0.1f, 0.3f));
    }
    FadeIn(out, 0.3);
    FadeOut(out, 0.5);
    return out;
}

Buffer StoneHitSound() {
    Buffer out = Silence(0.3);
    // The partials fall at 170, 391, 629 and 867 Hz. These are not whole multiples, so the ear
    // hears a knock and no clear note, and the higher ones die first.
    Add(out, Modal(170.0, 0.3,
                   {{1.0, 1.0f, 0.05}, {2.3, 0.5f, 0.03}, {3.7, 0.3f, 0.018}, {5.1, 0.15f, 0.01}},
                   0.0015));
    Add(out, NoiseBurst(0.05, 0.001, 0.006, 200.0, 1500.0, 111), 0.0, 0.5f);
    Lowpass(out, 3000.0);
    return out;
}

Buffer SnowHitSound() {
    Buffer out = Silence(0.28);
    Noise rng(121);
    // The grains are filtered in their own buffer, so the bandpass thins only the crackle and not
    // the dull thud added after it.
    Buffer grains = Silence(0.28);
    AddGrains(grains, rng, 0.0, 0.15, 90, 0.7f, 0.0009);
    Biquad bp;
    bp.Set(Biquad::Type::Bandpass, 2200.0, 0.8);
    for (float& s : grains) {
        s = bp.Process(s);
    }
    Add(out, grains);
    Add(out, NoiseBurst(0.2, 0.004, 0.03, 150.0, 700.0, 122), 0.0, 0.45f);
    Saturate(out, 8.0f);
    Lowpass(out, 4500.0);
    Lowpass(out, 9000.0);
    return out;
}

Buffer IceHitSound() {
    Buffer out = Silence(0.4);
    // A crack is a few fractures in quick succession, then a short glassy ring.
    constexpr std::array<double, 4> kFractures = {0.0, 0.004, 0.009, 0.017};
    for (size_t i = 0; i < kFractures.size(); ++i) {
        // Each fracture has its own seed, so the cracks do not sound like one echo, and their
        // gains step down: 0.9, 0.72, 0.54, 0.36.
        Add(out, NoiseBurst(0.04, 0.0008, 0.003, 2000.0, 9000.0, 131 + i), kFractures[i],
            0.9f - 0.18f * i);
    }
    Add(out,
        Modal(2300.0, 0.4,
              {{1.0, 0.5f, 0.06}, {1.5, 0.35f, 0.045}, {2.04, 0.25f, 0.03}, {2.65, 0.15f, 0.02}},
              0.001),
        0.0, 0.45f);
    Add(out, Modal(600.0, 0.1, {{1.0, 1.0f, 0.015}}, 0.001), 0.0, 0.3f);
    // Saturation only bites while the fractures peak; the ring after them stays clean.
    Saturate(out, 6.0f);
    Lowpass(out, 10000.0);
    return out;
}

Buffer IceBreakSound() {
    const double length = 0.95;
    Buffer out = Silence(length);
    Noise rng(141);
    Add(out, NoiseBurst(0.1, 0.001, 0.012, 300.0, 4500.0, 142), 0.0, 0.9f);
    Add(out, GlideTone(260.0, 120.0, 0.08, ExpEnvelope{0.002, 0.04, 0.2}.Render()), 0.0, 0.6f);
    // Shards falling: each a small ringing piece, fewer and softer as they settle.
    for (int i = 0; i < 16; ++i) {
        const double u = rng.Uniform();
        // Squaring u crowds the shards towards the start: u = 0.5 gives 0.17 s, not 0.32. The same
        // u sets the loudness below, so that shard also plays at 0.65 of full gain.
        const double at = 0.02 + 0.6 * u * u;
        const double hz = rng.Range(1100.0f, 3200.0f);
        const double tau = rng.Range(0.02f, 0.06f);
        Buffer shard =
            Modal(hz, tau * 6.0,
                  {{1.0, 1.0f, tau}, {1.47, 0.6f, tau * 0.8}, {2.09, 0.3f, tau * 0.6}}, 0.001);
        Add(out, shard, at, 0.35f * static_cast<float>(1.0 - 0.7 * u));
        Add(out, NoiseBurst(0.02, 0.0006, 0.002, 1500.0, 7000.0, rng.Bits()), at,
            0.25f * static_cast<float>(1.0 - 0.7 * u));
    }
    // Kept apart until its highpass is done, since filtering the whole mix would remove the low
    // thump.
    Buffer crackle = Silence(length);
    AddGrains(crackle, rng, 0.0, 0.5, 80, 0.3f, 0.0007);
    Highpass(crackle, 1200.0);
    Add(out, crackle);
    Saturate(out, 4.0f);
    Lowpass(out, 8000.0);
    return out;
}

Buffer SlushHitSound() {
    const double length = 0.38;
    Buffer out = ExpEnvelope{0.003, 0.06, 0.3}.Render();
    // The envelope lasts only 0.3 s, so zeros are added up to the full length. They leave time for
    // the filter to ring out and bring the size to the value listed in kSoundFrames.
    out.resize(Frames(length), 0.0f);
    Noise noise(151);
    Biquad lp;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i % 16 == 0) {
            // The cutoff drops from 2600 to 280 Hz in 0.13 s, and the high resonance makes that
            // fall audible as a wet slap.
            lp.Set(Biquad::Type::Lowpass, ExpSweep(2600.0, 280.0, Seconds(i), 0.13), 3.0);
        }
        // The envelope is applied before the filter, so the resonance dies away by itself instead
        // of being cut off with the noise.
        out[i] = lp.Process(out[i] * noise.White());
    }
    for (int i = 0; i < 5; ++i) {
        const double at = 0.03 + 0.2 * noise.Uniform();
        const double hz = noise.Range(450.0f, 1200.0f);
        // Small bubbles whose pitch rises by 1.6, for example from 500 to 800 Hz.
        Add(out, GlideTone(hz, hz * 1.6, 0.025, ExpEnvelope{0.002, 0.01, 0.05}.Render()), at,
            noise.Range(0.1f, 0.25f));
    }
    Saturate(out, 6.0f);
    Lowpass(out, 6000.0);
    return out;
}

Buffer SizzleSound() {
    const double length = 1.4;
    Buffer out = Silence(length);
    Noise noise(161);
    Biquad hp;
    Biquad lp;
    OnePole flutter;
    hp.Set(Biquad::Type::Highpass, 2500.0, 0.7071);
    lp.Set(Biquad::Type::Lowpass, 8000.0, 0.7071);
    flutter.SetLowpass(8.0);
    for (float& s : out) {
        // The level flickers between 0.5 and 1.0, at up to about 8 Hz, faster than the gusts in
        // RainBed.
        const float f = 0.75f + std::clamp(flutter.Process(noise.White()) * 6.0f, -0.25f, 0.25f);
        s = f * hp.Process(lp.Process(noise.White()));
    }
    Scale(out, 0.5f);
    Buffer pops = Silence(length);
    // Grains stop 0.1 s before the end, and the long fade-out below covers the last 0.6 s, so the
    // pops thin out with the hiss.
    AddGrains(pops, noise, 0.0, length - 0.1, 110, 0.6f, 0.0004);
    Highpass(pops, 1500.0);
    Lowpass(pops, 8000.0);
    Add(out, pops);
    Lowpass(out, 9000.0);
    FadeIn(out, 0.04);
    FadeOut(out, 0.6);
    return out;
}

Buffer ChurchbellSound() {
    const double hz = 220.0;
    const double tau = 1.1;
    // Hum, prime, tierce, quint, nominal and the ring above it; doublets beat slowly, as a
    // real bell's slightly uneven rim does.
    Buffer out = Modal(hz, 3.6,
                       SpreadPhases({{0.5, 0.5f, tau * 1.4},
                                     {0.5015, 0.3f, tau * 1.4},
                                     {1.0, 0.8f, tau},
                                     {1.0022, 0.35f, tau},
                                     {1.2, 0.5f, tau * 0.8},
                                     {1.5, 0.25f, tau * 0.6},
                                     {2.0, 0.7f, tau * 0.55},
                                     {2.003, 0.3f, tau * 0.55},
                                     {2.5, 0.3f, tau * 0.35},
                                     {3.0, 0.25f, tau * 0.28},
                                     {4.0, 0.14f, tau * 0.18},
                                     {5.0, 0.08f, tau * 0.12},
                                     {5.33, 0.07f, tau * 0.1},
                                     {6.0, 0.05f, tau * 0.08},
                                     {6.9, 0.05f, tau * 0.05},
                                     {8.3, 0.04f, tau * 0.04}}),
                       0.002);
    Add(out, NoiseBurst(0.03, 0.001, 0.004, 400.0, 4000.0, 171), 0.0, 0.15f);
    Lowpass(out, 5000.0);
    return out;
}

// Picks the recipe. There is no default case, so a compiler that checks enum switches can point
// out a SoundId added without one; Count and values outside the enum give an empty buffer.
Buffer Render(SoundId id_) {
    switch (id_) {
        case SoundId::Button:
            return ButtonSound();
        case SoundId::Purchase:
            return PurchaseSound();
        case SoundId::Fail:
            return FailSound();
        case SoundId::Tick:
            return TickSound();
        case SoundId::Crunch:
            return CrunchSound();
        case SoundId::Woosh:
            return WooshSound();
        case SoundId::Error:
            return ErrorSound();
        case SoundId::Fox:
            return FoxSound();
        case SoundId::Squeak:
            return SqueakSound();
        case SoundId::Squeak2:
            return Squeak2Sound();
        case SoundId::Balloon:
            return BalloonSound();
        case SoundId::Damage:
            return DamageSound();
        case SoundId::Pickup:
            return PickupSound();
        case SoundId::Avalanche:
            return AvalancheSound();
        case SoundId::Rain:
            return RainSound();
        case SoundId::HeavyRain:
            return HeavyRainSound();
        case SoundId::StoneHit:
            return StoneHitSound();
        case SoundId::SnowHit:
            return SnowHitSound();
        case SoundId::IceHit:
            return IceHitSound();
        case SoundId::IceBreak:
            return IceBreakSound();
        case SoundId::SlushHit:
            return SlushHitSound();
        case SoundId::Sizzle:
            return SizzleSound();
        case SoundId::Churchbell:
            return ChurchbellSound();
        case SoundId::Dingding:
            return DingdingSound();
        case SoundId::Count:
            break;
    }
    return {};
}

// Light, high sounds sit a little under the rest so they do not poke out.
float TargetRmsDb(SoundId id_) {
    switch (id_) {
        case SoundId::Tick:
        case SoundId::Squeak:
        case SoundId::Squeak2:
        case SoundId::Sizzle:
            // 1.5 dB down is about 0.84 of the amplitude the other effects get.
            return kEffectRmsDb - 1.5f;
        default:
            return kEffectRmsDb;
    }
}

}  // namespace

const char* SoundName(SoundId id_) {
    // The array size comes from Count, so a surplus name fails to compile, but a forgotten one
    // would compile and leave a null pointer at the end.
    static constexpr std::array<const char*, static_cast<size_t>(SoundId::Count)> kNames = {
        "button", "purchase",  "fail",     "tick",      "crunch",     "woosh",
        "error",  "fox",       "squeak",   "squeak2",   "balloon",    "damage",
        "pickup", "avalanche", "rain",     "heavyRain", "stoneHit",   "snowHit",
        "iceHit", "iceBreak",  "slushHit", "sizzle",    "churchbell", "dingding"};
    const auto i = static_cast<size_t>(id_);
    // A negative id becomes a huge size_t, so this one test covers both ends, and callers get an
    // empty string, not null.
    return i < kNames.size() ? kNames[i] : "";
}

namespace {

// Each effect's length in frames, known before it is rendered: the headless device and the
// sound slots' copy counting need lengths, and rendering only to learn one wastes start-up.
// A test renders every effect and checks these.
constexpr std::array<size_t, static_cast<size_t>(SoundId::Count)> kSoundFrames = {
    3528,  37485,  33075,  2205,   19845, 22050, 16758, 8821,  8820,  11025, 13230,  22050,
    33075, 123480, 154350, 176400, 13230, 12348, 17640, 41895, 16758, 61740, 158760, 57330};

// The order matters. An offset would count towards the RMS and distort the fades, so it goes
// first; the fades then bring the edges to silence against clicks; the level comes last so that it
// is measured on the finished shape.
std::vector<float> Finished(SoundId id_) {
    Buffer b = Render(id_);
    RemoveDc(b, false);
    FadeIn(b, 0.002);
    FadeOut(b, 0.01);
    NormaliseRms(b, TargetRmsDb(id_), kCeilingDb);
    return b;
}

}  // namespace

engine::AudioClipPtr MakeSound(SoundId id_) {
    const auto i = static_cast<size_t>(id_);
    // Count and bad ids are logged and get a clip made from an empty buffer, so the caller still
    // has a clip object.
    if (i >= kSoundFrames.size()) {
        engine::LogWarning("sound: no sound for slot " + std::to_string(static_cast<int>(id_)));
        return MakeClip("", Buffer{});
    }
    // The length is handed over now while the rendering waits in the callback, which copies id_
    // because it may run after this function has returned.
    return std::make_shared<const engine::AudioClip>(SoundName(id_), engine::synth::kDefaultRate, 1,
                                                     kSoundFrames[i],
                                                     [id_] { return Finished(id_); });
}

}  // namespace lf

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A small offline synthesiser: everything renders into float buffers at start-up.
namespace engine::synth {

inline constexpr int kDefaultRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

struct StereoBuffer {
    Buffer left;
    Buffer right;
    size_t Frames() const { return left.size(); }
    void Resize(size_t frames_) {
        left.assign(frames_, 0.0f);
        right.assign(frames_, 0.0f);
    }
};

float DbToGain(float db_);
float GainToDb(float gain_);
size_t Frames(double seconds_, int rate_ = kDefaultRate);

double MidiToHz(double note_);
// "C4" is 60, "A4" 69; sharps '#', flats 'b'. Unreadable names log a warning and give -1.
int NoteNumber(std::string_view name_);

// Seeded PCG32: the same seed gives the same sounds on every platform.
class Noise {
public:
    explicit Noise(uint64_t seed_);
    uint32_t Bits();
    float Uniform();                    // [0, 1)
    float Range(float lo_, float hi_);  // [lo, hi)
    float White();                      // [-1, 1)
    float Pink();                       // roughly [-1, 1], -3 dB per octave
    float Brown();                      // roughly [-1, 1], -6 dB per octave

private:
    uint64_t m_state = 0;
    uint64_t m_inc = 1;
    float m_pink[3] = {0, 0, 0};
    float m_brown = 0.0f;
};

enum class Wave { Sine, Triangle, Saw, Square };

// Saw and square use polyBLEP corrections so high notes do not alias into hiss.
class Oscillator {
public:
    explicit Oscillator(Wave wave_, int rate_ = kDefaultRate, double phase_ = 0.0);
    float Next(double hz_);
    // Phase modulation in cycles, as FM operators use it.
    float Next(double hz_, double phaseOffset_);
    void SetPulseWidth(double width_) { m_width = width_; }
    double Phase() const { return m_phase; }

private:
    Wave m_wave;
    double m_invRate;
    double m_phase;
    double m_width = 0.5;
};

// Two-operator FM: a sine modulator at ratio * hz bends the phase of a sine carrier.
class FmOperator {
public:
    explicit FmOperator(double ratio_, int rate_ = kDefaultRate);
    float Next(double hz_, double index_);

private:
    double m_ratio;
    Oscillator m_carrier;
    Oscillator m_modulator;
};

// Exponential glide from one frequency to another over a duration, then holding.
double ExpSweep(double fromHz_, double toHz_, double t_, double duration_);

}  // namespace engine::synth

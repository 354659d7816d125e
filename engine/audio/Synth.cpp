/*
 * Renders a description into one block of samples. Render sizes a silent buffer from the duration,
 * RenderVoice adds every voice or sequence note into it, and a last pass scales the whole mix. Mix
 * carries the shared buffer and Placement says where one sound goes in it. Voices must pass
 * through Sanitised before RenderVoice, which divides by their frequency and relies on their
 * ranges.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/NotePattern.h"

namespace engine {
namespace {
constexpr double TWO_PI = 6.283185307179586;
constexpr float MAX_FREQUENCY = 22050;

// NaN would pass through std::clamp, so values that are not finite take the fallback instead.
float Clamped(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

SynthVoice Sanitised(SynthVoice v) {
    constexpr float MAX_SECONDS = SoundDescriptor::MAX_SECONDS;
    v.frequency = Clamped(v.frequency, 1, MAX_FREQUENCY, 440);
    // 0 must stay 0 to mean no sweep, while 0.5 is raised to 1. NaN fails the comparison and also
    // gives 0.
    v.frequencyEnd = v.frequencyEnd > 0 ? Clamped(v.frequencyEnd, 1, MAX_FREQUENCY, 0) : 0;
    v.duty = Clamped(v.duty, 0.01f, 0.99f, 0.5f);
    v.volume = Clamped(v.volume, 0, 4, 0);
    v.pan = Clamped(v.pan, -1, 1, 0);
    v.lowPass = v.lowPass > 0 ? Clamped(v.lowPass, 1, MAX_FREQUENCY, 0) : 0;
    v.start = Clamped(v.start, 0, MAX_SECONDS, 0);
    // Anything below 0 stays below 0, so it still means "until the clip ends".
    v.length = Clamped(v.length, -1, MAX_SECONDS, -1);
    Envelope& e = v.envelope;
    e.attack = Clamped(e.attack, 0, MAX_SECONDS, 0);
    e.decay = Clamped(e.decay, 0, MAX_SECONDS, 0);
    e.sustain = Clamped(e.sustain, 0, 1, 1);
    e.release = Clamped(e.release, 0, MAX_SECONDS, 0);
    v.vibrato.rate = Clamped(v.vibrato.rate, 0, 50, 0);
    v.vibrato.depth = Clamped(v.vibrato.depth, 0, 12, 0);
    return v;
}

double Frac(double x) { return x - std::floor(x); }

// Smooths the jump of a saw or square edge over one sample either side, which keeps the
// upper harmonics from folding back down as harsh, unrelated tones.
double PolyBlep(double t, double dt) {
    // Both t and dt are in periods. The correction climbs from 0 to 1 just before an edge and from
    // -1 to 0 just after it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// xorshift32: cheap, and the same sequence everywhere.
struct NoiseSource {
    explicit NoiseSource(uint32_t seed) : state(seed * 0x9E3779B9u + 0x6D2B79F5u) {
        // Zero is the one state xorshift cannot leave: every later value would be zero too.
        if (state == 0) state = 1;
    }
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(double(state) / 2147483648.0 - 1.0);
    }
    uint32_t state;
};

// Two one-pole stages: a gentle 12 dB per octave slope.
struct LowPass {
    LowPass(float cutoff, double rate) : on(cutoff > 0), a(1 - std::exp(-TWO_PI * cutoff / rate)) {}
    double operator()(double x) {
        // With no cutoff, a is 0 and the stages would output silence, so the input is passed
        // straight on.
        if (!on) return x;
        y1 += a * (x - y1);
        y2 += a * (y1 - y2);
        return y2;
    }
    bool on;
    double a;
    double y1 = 0, y2 = 0;
};

// Each waveform starts at zero or on an edge the envelope's attack covers.
double Oscillate(Waveform wave, double phase, double dt, double duty, float noise) {
    switch (wave) {
        case Waveform::Sine: return std::sin(TWO_PI * phase);
        case Waveform::Square: {
            // Less than half high would sit off centre: shifted back so it has no DC offset.
            double v = (phase < duty ? 1.0 : -1.0) - (2 * duty - 1);
            // The rising edge is at phase 0 and the falling one at phase == duty, hence the
            // second, shifted correction. With duty 0.25 the levels are 1.5 and -0.5, which
            // average to 0 over a period.
            return v + PolyBlep(phase, dt) - PolyBlep(Frac(phase + 1 - duty), dt);
        }
        case Waveform::Saw: {
            // Half a period of shift puts the jump at phase 0.5, so the wave starts at 0.
            double p = Frac(phase + 0.5);
            return 2 * p - 1 - PolyBlep(p, dt);
        }
        // Phase 0 gives 0, 0.25 gives 1 and 0.75 gives -1.
        case Waveform::Triangle: return 1 - 4 * std::abs(Frac(phase + 0.25) - 0.5);
        case Waveform::Noise: return noise;
    }
    return 0;
}

double HeldLevel(const Envelope& e, double t) {
    // The strict comparisons also keep a zero attack or decay from being divided by.
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.decay) return 1 - (1 - e.sustain) * (t / e.decay);
    return e.sustain;
}

// The release falls on a curve: a straight line to zero sounds like a cut.
double EnvelopeLevel(const Envelope& e, double t, double gate) {
    if (t < gate) return HeldLevel(e, t);
    double x = e.release > 0 ? (t - gate) / e.release : 1;
    if (x >= 1) return 0;
    // The fall starts from the level reached at note-off. With an attack of 0.1 and a gate of 0.05
    // that is 0.5, and halfway through the release it is 0.125.
    return HeldLevel(e, gate) * (1 - x) * (1 - x);
}

struct Mix {
    Pcm& pcm;
    int64_t frames;
    bool wrap;
};

struct Placement {
    int64_t startFrame = 0;
    int64_t gateFrames = 0;
    double pitchScale = 1;
    uint32_t seed = 1;
};

void RenderVoice(const SynthVoice& v, const Placement& at, Mix& mix) {
    const double rate = Synth::SAMPLE_RATE;
    if (mix.frames == 0 || v.volume == 0) return;
    int64_t sounding = at.gateFrames + std::llround(v.envelope.release * rate);
    // Wrapped, a voice longer than the clip would overlap itself.
    int64_t frames = mix.wrap ? std::min(sounding, mix.frames) : std::min(sounding, mix.frames - at.startFrame);
    // Without wrap, a voice that starts at or after the end of the clip has nothing to add.
    if (frames <= 0) return;

    double frequency = v.frequency * at.pitchScale;
    // A factor per frame, spread over the whole sounding time even if the clip cuts the voice
    // short. From 440 to 880 Hz over 44100 frames, the pitch doubles in one second.
    const double sweep = v.frequencyEnd > 0 ? std::pow(double(v.frequencyEnd) / v.frequency, 1.0 / double(sounding)) : 1.0;
    const double gate = double(at.gateFrames) / rate;
    const double vibratoStep = TWO_PI * v.vibrato.rate / rate;
    const double vibratoDepth = v.vibrato.depth / 12.0;
    const int channels = mix.pcm.channels;
    // Panning only lowers the far side: 0.5 gives left 0.5 and right 1, and the centre leaves both
    // at full level.
    const float left = channels == 2 ? std::min(1.0f, 1 - v.pan) : 1.0f;
    const float right = std::min(1.0f, 1 + v.pan);
    NoiseSource noise(at.seed);
    float noiseValue = noise.Next();
    LowPass lowPass(v.lowPass, rate);
    double phase = 0;
    float* out = mix.pcm.samples.data();
    // A voice held through a whole loop starts warm, as if the clip had already played once:
    // the filter is settled and the phase is where the end leaves it, so the seam is smooth.
    const int64_t warmUp = mix.wrap && sounding >= mix.frames ? mix.frames : 0;

    for (int64_t n = -warmUp; n < frames; ++n) {
        double pitch = frequency;
        if (vibratoDepth > 0) pitch *= std::exp2(vibratoDepth * std::sin(vibratoStep * double(n)));
        double dt = std::min(pitch / rate, 1.0);
        double s = lowPass(Oscillate(v.wave, phase, dt, v.duty, noiseValue));
        phase += dt;
        if (phase >= 1) {
            phase -= std::floor(phase);
            // Noise changes once per period, so the voice's frequency sets how often a new value
            // is drawn.
            noiseValue = noise.Next();
        }
        // Warm-up frames advance only the phase, the noise and the filter; the sweep and the
        // envelope begin at n = 0.
        if (n < 0) continue;
        frequency *= sweep;
        s *= EnvelopeLevel(v.envelope, double(n) / rate, gate) * v.volume;
        // With wrap, frame 105 of a 100-frame clip lands on frame 5. Without it, the frame count
        // was already cut at the end.
        int64_t frame = (at.startFrame + n) % mix.frames;
        out[frame * channels] += float(s) * left;
        if (channels == 2) out[frame * channels + 1] += float(s) * right;
    }
}

void RenderSequence(const Sequence& sequence, Mix& mix) {
    const double rate = Synth::SAMPLE_RATE;
    const double stepSeconds = sequence.StepSeconds();
    const int steps = sequence.Steps();
    NotePattern pattern;
    std::string error;
    for (size_t t = 0; t < sequence.tracks.size(); ++t) {
        const SynthTrack& track = sequence.tracks[t];
        if (!ParseNotePattern(track.notes, pattern, error)) continue;
        SynthVoice instrument = Sanitised(track.instrument);
        // A 6-step track under a 16-step one starts at 0, 6 and 12, and its last pass is cut at
        // 16.
        for (int repeat = 0; repeat < steps; repeat += pattern.steps) {
            for (const NoteEvent& note : pattern.notes) {
                int step = repeat + note.step;
                // Notes are stored in step order, so the rest of this pass lies past the end too.
                if (step >= steps) break;
                Placement at;
                // Computed from the step number, not by adding up rounded lengths, so rounding
                // errors do not build up. At 0.125 seconds, steps 1 and 2 start at frames 5513 and
                // 11025.
                at.startFrame = std::llround(step * stepSeconds * rate);
                at.gateFrames = std::llround(note.length * stepSeconds * rate);
                at.pitchScale = note.frequency > 0 ? note.frequency / instrument.frequency : 1.0;
                // Mixing in the step gives repeated hits on one track different noise that is
                // still the same on every run.
                at.seed = uint32_t(t * 7919 + size_t(step) + 1);
                RenderVoice(instrument, at, mix);
            }
        }
    }
}

bool AnyOffCentre(const SoundDescriptor& sound) {
    for (const SynthVoice& v : sound.voices)
        if (v.pan != 0) return true;
    if (sound.hasSequence)
        for (const SynthTrack& t : sound.sequence.tracks)
            if (t.instrument.pan != 0) return true;
    return false;
}
}  // namespace

Pcm Synth::Render(const SoundDescriptor& descriptor) {
    SoundDescriptor sound = descriptor;
    // The tempo and grid must be clamped before Duration is called, since the buffer size depends
    // on them.
    sound.sequence.tempo = Clamped(sound.sequence.tempo, 1, 600, 120);
    sound.sequence.stepsPerBeat = std::clamp(sound.sequence.stepsPerBeat, 1, 16);
    Pcm pcm;
    pcm.sampleRate = SAMPLE_RATE;
    pcm.channels = AnyOffCentre(sound) ? 2 : 1;
    const float duration = sound.Duration();
    const int64_t frames = std::llround(double(duration) * SAMPLE_RATE);
    pcm.samples.assign(size_t(frames * pcm.channels), 0.0f);
    Mix mix{pcm, frames, sound.wrap};

    for (size_t i = 0; i < sound.voices.size(); ++i) {
        SynthVoice v = Sanitised(sound.voices[i]);
        // In a 1-second clip, a start of 0.2 and a release of 0.05 leave 0.75 seconds held. If
        // nothing is left, the voice goes straight to its release.
        float held = v.length >= 0 ? v.length : std::max(0.0f, duration - v.start - v.envelope.release);
        Placement at;
        at.startFrame = std::llround(double(v.start) * SAMPLE_RATE);
        at.gateFrames = std::llround(double(held) * SAMPLE_RATE);
        at.seed = uint32_t(i + 1);
        RenderVoice(v, at, mix);
    }
    if (sound.hasSequence) RenderSequence(sound.sequence, mix);

    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::abs(s));
    float gain = Clamped(sound.volume, 0, 4, 1);
    // One gain for the whole clip keeps its balance: a peak of 1.8 at volume 1 gives 0.5. Quiet
    // mixes are not raised.
    if (peak * gain > PEAK) gain = PEAK / peak;
    for (float& s : pcm.samples) s = std::clamp(s * gain, -1.0f, 1.0f);
    return pcm;
}

}  // namespace engine

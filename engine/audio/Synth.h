#pragma once
// Procedural sound: renders a SoundDescriptor to PCM. Deterministic (noise is seeded per
// voice and note), so a clip sounds the same on every run and every machine.
#include <vector>

#include "engine/audio/SoundDescriptor.h"

namespace engine {

struct Pcm {
    std::vector<float> samples;  // interleaved frames, -1..1
    int channels = 1;
    int sampleRate = 44100;

    int64_t frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
};

class Synth {
public:
    static constexpr int SAMPLE_RATE = 44100;
    // The limiter's ceiling: a louder mix is scaled down to it, leaving the mixer headroom.
    static constexpr float PEAK = 0.9f;

    // Values out of range (descriptors made in code; files are checked when read) are clamped,
    // tracks whose notes do not parse are left out.
    static Pcm Render(const SoundDescriptor& sound);
};

}  // namespace engine

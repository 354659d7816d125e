#pragma once
// A sound ready to play: interleaved PCM with its rate and channel count. Loaded by path
// ("Audio/Zap") from a sound descriptor the synthesiser renders, or made from samples in code.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/SoundDescriptor.h"
#include "engine/audio/Synth.h"
#include "engine/serial/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    static constexpr int MIN_SAMPLE_RATE = 8000;
    static constexpr int MAX_SAMPLE_RATE = 192000;

    AudioClip() = default;
    ~AudioClip() override;

    // Interleaved samples of 1 or 2 channels; values outside -1..1 are clipped. Null (logged)
    // for a bad channel count or rate, or a sample count that is not whole frames.
    static std::unique_ptr<AudioClip> FromSamples(std::vector<float> samples, int channels, int sampleRate);
    static std::unique_ptr<AudioClip> FromSamples(const std::vector<int16_t>& samples, int channels, int sampleRate);
    static std::unique_ptr<AudioClip> FromDescriptor(const SoundDescriptor& sound);

    const std::vector<float>& samples() const { return _pcm.samples; }
    int channels() const { return _pcm.channels; }
    int sampleRate() const { return _pcm.sampleRate; }
    int64_t frameCount() const { return _pcm.frames(); }
    // Seconds.
    float length() const { return float(double(frameCount()) / _pcm.sampleRate); }
    // What a synthesised clip was made from (empty for clips made from samples).
    const SoundDescriptor& descriptor() const { return _descriptor; }

    SERIALIZE_FIELDS(AudioClip, Asset);
    void OnLoaded() override;

private:
    SoundDescriptor _descriptor;
    Pcm _pcm;
};

}  // namespace engine

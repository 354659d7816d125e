/*
 * Builds playable clips from float samples, 16-bit samples or a sound descriptor, all ending up as
 * interleaved float PCM. The sample routes share one layout check and one clean-up pass, while
 * descriptors, given in code or loaded as an asset, go through the synthesiser. Destroying a clip
 * also withdraws it from the audio device.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
namespace {
bool CheckLayout(size_t sampleCount, int channels, int sampleRate) {
    if (channels != 1 && channels != 2) {
        Log::Error("audio clip: {} channels (1 or 2 are supported)", channels);
        return false;
    }
    if (sampleRate < AudioClip::MIN_SAMPLE_RATE || sampleRate > AudioClip::MAX_SAMPLE_RATE) {
        Log::Error("audio clip: sample rate {} Hz (supported: {}..{})", sampleRate, AudioClip::MIN_SAMPLE_RATE,
                   AudioClip::MAX_SAMPLE_RATE);
        return false;
    }
    // The channel check above has to come first, as it rules out a zero divisor here. Five samples
    // in stereo leave a remainder of 1 and are refused.
    if (sampleCount % size_t(channels) != 0) {
        Log::Error("audio clip: {} samples are not whole frames of {} channels", sampleCount, channels);
        return false;
    }
    return true;
}
}  // namespace

// The device keys its converted copies by clip address, so an entry left behind could be taken for
// a later clip at the same address.
AudioClip::~AudioClip() { AudioDevice::Instance().Forget(*this); }

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> samples, int channels, int sampleRate) {
    if (!CheckLayout(samples.size(), channels, sampleRate)) return nullptr;
    // NaN and infinity become silence; clamping alone would let NaN through.
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    auto clip = std::make_unique<AudioClip>();
    clip->_pcm = Pcm{std::move(samples), channels, sampleRate};
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(const std::vector<int16_t>& samples, int channels, int sampleRate) {
    std::vector<float> converted(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    std::transform(samples.begin(), samples.end(), converted.begin(), [](int16_t s) { return float(s) / 32768.0f; });
    return FromSamples(std::move(converted), channels, sampleRate);
}

std::unique_ptr<AudioClip> AudioClip::FromDescriptor(const SoundDescriptor& sound) {
    auto clip = std::make_unique<AudioClip>();
    clip->_descriptor = sound;
    clip->_pcm = Synth::Render(sound);
    return clip;
}

void AudioClip::SerializeFields(Archive& archive) { _descriptor.Serialize(archive); }

void AudioClip::OnLoaded() { _pcm = Synth::Render(_descriptor); }

REGISTER_ASSET(AudioClip);

}  // namespace engine

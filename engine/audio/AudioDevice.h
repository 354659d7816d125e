#pragma once
// The sound output: SDL_mixer on one SDL audio device, 44.1 kHz stereo. Opens on first use,
// or explicitly (headless: SDL's dummy driver, which plays into nothing in real time). When it
// cannot open it warns once and every call still answers, so sources fall back to timing
// their clips on the game clock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip;

// One sound started on a mixer channel. It goes stale once the sound ends: the channel may
// then carry another sound under another ticket.
struct AudioPlayback {
    int channel = -1;  // -1: nothing audible (device closed, or every channel taken)
    uint64_t ticket = 0;

    bool audible() const { return channel >= 0; }
};

class AudioDevice {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int OUTPUT_CHANNELS = 2;
    static constexpr int CHUNK_FRAMES = 1024;  // about 23 ms of latency
    static constexpr int INITIAL_CHANNELS = 32;
    static constexpr int MAX_CHANNELS = 256;

    // Never destroyed, so it outlives every clip and source that calls it on the way out.
    static AudioDevice& Instance();

    // True when open. Headless selects the dummy driver. A failure is warned about once until
    // an open succeeds; later implicit opens (from Play) are not retried.
    bool Open(bool headless = false);
    void Close();
    bool isOpen() const { return _open; }
    // Closes the device and keeps it closed (the silent fallback, on purpose) until released.
    void ForceClosed(bool forced);
    bool forcedClosed() const { return _forcedClosed; }
    // Mixer channels allocated; more are added when every one is busy. 0 when closed.
    int channelCount() const;
    // Output rate of the open device (the driver may differ from the 44.1 kHz asked for).
    int sampleRate() const { return _open ? _rate : 0; }

    // Starts `clip` on a free channel, opening the device if it was never tried. An empty
    // (inaudible) playback when closed or when every channel up to MAX_CHANNELS is busy.
    AudioPlayback Play(const AudioClip& clip, float volume, bool loop);
    // Converts `clip` for the mixer ahead of its first Play (opening the device as Play does),
    // so that starting it later does no allocating work.
    void Prepare(const AudioClip& clip);
    // The mixer's state: true until the sound ends or is stopped, paused or not.
    bool IsPlaying(const AudioPlayback& playback) const;
    // Seconds of the clip the mixer has played, every loop counted.
    double Position(const AudioPlayback& playback) const;
    void Pause(const AudioPlayback& playback);
    void Resume(const AudioPlayback& playback);
    void SetVolume(const AudioPlayback& playback, float volume);
    void Stop(const AudioPlayback& playback);

    // Drops the clip's converted copy, stopping whatever plays it (the clip is going away).
    void Forget(const AudioClip& clip);

private:
    AudioDevice() = default;

    // The audio thread counts what each channel mixes, which is where Position comes from.
    // All MAX_CHANNELS exist from the first open, so growing the mixer moves none of them.
    struct Channel {
        std::atomic<uint64_t> bytesPlayed{0};
        uint64_t ticket = 0;
    };
    struct Converted {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> bytes;  // the chunk points into these
    };

    static void CountPlayed(int channel, void* stream, int length, void* state);
    bool Owns(const AudioPlayback& playback) const;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int FreeChannel();
    void FreeChunks();
    void Fail(const char* what, const char* reason);

    bool _open = false;
    bool _forcedClosed = false;
    bool _failed = false;
    bool _warned = false;
    bool _warnedFull = false;
    int _rate = 0;
    int _bytesPerFrame = 0;
    uint16_t _format = 0;
    int _outputChannels = 0;
    uint64_t _nextTicket = 0;
    std::unique_ptr<Channel[]> _channels;
    std::atomic<int> _channelCount{0};  // mixer channels allocated; read by the audio thread
    std::unordered_map<const AudioClip*, Converted> _converted;
};

}  // namespace engine

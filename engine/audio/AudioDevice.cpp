/*
 * Turns clips into chunks in the mixer's output format, starts them on idle channels and tracks
 * each started sound by a ticket. Play opens the device if need be, takes the clip's chunk from
 * ChunkFor and a channel from FreeChannel, then stamps that channel with a new ticket; later calls
 * check the ticket through Owns before they touch the channel. CountPlayed, on the audio thread,
 * reads the channel count and adds to the byte counters, which is why both are atomic.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Scales 0..1 to the mixer's 0..128, so 0.5 gives 64. NaN and infinities give silence; NaN would
// otherwise pass through the clamp and have no integer to round to.
int MixVolume(float volume) {
    return std::isfinite(volume) ? int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)) : 0;
}

std::string ClipName(const AudioClip& clip) {
    return clip.resourcePath().empty() ? std::string("(made in code)") : clip.resourcePath();
}
}  // namespace

AudioDevice& AudioDevice::Instance() {
    static AudioDevice* device = new AudioDevice();
    return *device;
}

// Does not look at _failed, so an explicit call tries again after a failure, while Play and
// Prepare give up. A forced close wins over both.
bool AudioDevice::Open(bool headless) {
    if (_open) return true;
    if (_forcedClosed) return false;
    if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Fail("cannot start SDL audio", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(SAMPLE_RATE, MIX_DEFAULT_FORMAT, OUTPUT_CHANNELS, CHUNK_FRAMES) != 0) {
        Fail("cannot open the audio device", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    // The device may differ from what was asked for, so conversion and Position work from the
    // values read back here. With 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes.
    Mix_QuerySpec(&_rate, &format, &_outputChannels);
    _format = format;
    _bytesPerFrame = int(SDL_AUDIO_BITSIZE(format) / 8) * _outputChannels;
    if (!_channels) _channels = std::make_unique<Channel[]>(MAX_CHANNELS);
    int count = Mix_AllocateChannels(INITIAL_CHANNELS);
    _channelCount.store(count, std::memory_order_relaxed);
    // One counter for the device's life: a per-sound channel effect would be allocated by the
    // mixer at each start and freed at each end.
    Mix_RegisterEffect(MIX_CHANNEL_POST, &AudioDevice::CountPlayed, nullptr, this);
    _open = true;
    _failed = false;
    _warned = false;
    _warnedFull = false;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("audio: {} Hz, {} output channels, {} mixer channels on '{}'", _rate, _outputChannels, count,
              driver ? driver : "?");
    return true;
}

void AudioDevice::Close() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    // Comes after the halt, so no channel still reads a chunk, and before the mixer closes, since
    // freeing a chunk goes through the mixer.
    FreeChunks();
    Mix_CloseAudio();  // joins the audio thread and drops the counter: nothing counts after this
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
}

// Releasing only lifts the block; the device opens again at the next Open, Play or Prepare.
void AudioDevice::ForceClosed(bool forced) {
    _forcedClosed = forced;
    if (forced) Close();
}

int AudioDevice::channelCount() const { return _open ? _channelCount.load(std::memory_order_relaxed) : 0; }

AudioPlayback AudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (!_open && (_forcedClosed || _failed || !Open())) return {};
    // Fetched before a channel is sought, so a clip that is empty or cannot be converted never
    // makes the mixer grow.
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return {};
    int index = FreeChannel();
    if (index < 0) return {};
    Channel& channel = _channels[size_t(index)];
    // The channel is idle, so no mix pass counts into it until it plays (starting it waits for
    // a running pass): the count begins at this sound's first byte.
    channel.bytesPlayed.store(0, std::memory_order_relaxed);
    // Incremented before use, so the first ticket is 1 and 0 can mean that nobody owns the
    // channel.
    channel.ticket = ++_nextTicket;
    // Set before the start, so the first mixed chunk already has this sound's level and not that
    // of the channel's last one.
    Mix_Volume(index, MixVolume(volume));
    if (Mix_PlayChannel(index, chunk, loop ? -1 : 0) < 0) {
        Log::Error("audio: cannot play '{}': {}", ClipName(clip), Mix_GetError());
        channel.ticket = 0;
        return {};
    }
    return {index, channel.ticket};
}

void AudioDevice::Prepare(const AudioClip& clip) {
    if (!_open && (_forcedClosed || _failed || !Open())) return;
    ChunkFor(clip);
}

// If channel 3 was started under ticket 7 and later reused under ticket 9, the handle {3, 7} no
// longer matches and cannot pause or stop the newer sound.
bool AudioDevice::Owns(const AudioPlayback& playback) const {
    return _open && playback.channel >= 0 && playback.channel < _channelCount.load(std::memory_order_relaxed) &&
           playback.ticket != 0 && _channels[size_t(playback.channel)].ticket == playback.ticket;
}

bool AudioDevice::IsPlaying(const AudioPlayback& playback) const {
    return Owns(playback) && Mix_Playing(playback.channel) != 0;
}

double AudioDevice::Position(const AudioPlayback& playback) const {
    if (!Owns(playback) || _bytesPerFrame == 0 || _rate == 0) return 0;
    uint64_t bytes = _channels[size_t(playback.channel)].bytesPlayed.load(std::memory_order_relaxed);
    // Counts whole output frames: at 4 bytes per frame and 44100 Hz, 176400 bytes are 44100
    // frames, or 1 second. The value advances in steps of one mix pass.
    return double(bytes / uint64_t(_bytesPerFrame)) / _rate;
}

void AudioDevice::Pause(const AudioPlayback& playback) {
    if (IsPlaying(playback)) Mix_Pause(playback.channel);
}

void AudioDevice::Resume(const AudioPlayback& playback) {
    if (IsPlaying(playback)) Mix_Resume(playback.channel);
}

void AudioDevice::SetVolume(const AudioPlayback& playback, float volume) {
    if (IsPlaying(playback)) Mix_Volume(playback.channel, MixVolume(volume));
}

void AudioDevice::Stop(const AudioPlayback& playback) {
    if (!Owns(playback)) return;
    Mix_HaltChannel(playback.channel);
    // Makes every copy of the handle stale at once, without waiting for the channel to be reused.
    _channels[size_t(playback.channel)].ticket = 0;
}

// The cache is keyed by the clip's address, so this must run before a clip's memory is released; a
// new clip at the same address would otherwise get the old sound.
void AudioDevice::Forget(const AudioClip& clip) {
    auto it = _converted.find(&clip);
    if (it == _converted.end()) return;
    Mix_FreeChunk(it->second.chunk);  // silences the channels playing it
    _converted.erase(it);
}

// After each mix pass, on the audio thread with the mixer locked: every channel that sounded in
// it (playing, not paused) has moved on by the pass's bytes. A sound that ended within the pass
// is not counted for it; its playback is stale by then.
void AudioDevice::CountPlayed(int, void*, int length, void* state) {
    auto* device = static_cast<AudioDevice*>(state);
    const int count = device->_channelCount.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
        if (Mix_Playing(i) && !Mix_Paused(i))
            device->_channels[size_t(i)].bytesPlayed.fetch_add(uint64_t(length), std::memory_order_relaxed);
}

Mix_Chunk* AudioDevice::ChunkFor(const AudioClip& clip) {
    if (auto it = _converted.find(&clip); it != _converted.end()) return it->second.chunk;
    // An empty clip is not an error: it yields no chunk and logs nothing.
    if (clip.frameCount() == 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, Uint8(clip.channels()), clip.sampleRate(), _format,
                          Uint8(_outputChannels), _rate) < 0) {
        Log::Error("audio: cannot convert '{}' to the output format: {}", ClipName(clip), SDL_GetError());
        return nullptr;
    }
    const size_t inBytes = clip.samples().size() * sizeof(float);
    Converted converted;
    // SDL converts in place, and a middle stage can need more room than the input, so the buffer
    // is sized by len_mult up front.
    converted.bytes.resize(inBytes * size_t(cvt.len_mult));
    std::memcpy(converted.bytes.data(), clip.samples().data(), inBytes);
    cvt.buf = converted.bytes.data();
    cvt.len = int(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("audio: cannot convert '{}' to the output format: {}", ClipName(clip), SDL_GetError());
        return nullptr;
    }
    converted.bytes.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));  // shrinking keeps the buffer
    // The mixer takes no copy, so these bytes must outlive the chunk.
    converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), Uint32(converted.bytes.size()));
    if (!converted.chunk) {
        Log::Error("audio: cannot load '{}' into the mixer: {}", ClipName(clip), Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = converted.chunk;
    // Moving the vector hands over its heap buffer unchanged, so the chunk's pointer into it stays
    // valid.
    _converted.emplace(&clip, std::move(converted));
    return chunk;
}

int AudioDevice::FreeChannel() {
    const int count = _channelCount.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
        if (!Mix_Playing(i)) return i;  // a paused channel counts as playing: never taken
    if (count >= MAX_CHANNELS) {
        if (!_warnedFull) Log::Warning("audio: all {} mixer channels are busy; new sounds are silent", count);
        _warnedFull = true;
        return -1;
    }
    // Doubles up to the cap: 32, 64, 128, 256. The first added channel has the old count as its
    // index, which is what gets returned; if the mixer added none, the result is -1.
    int grown = Mix_AllocateChannels(std::min(count * 2, MAX_CHANNELS));
    for (int i = count; i < grown; ++i) _channels[size_t(i)].ticket = 0;
    _channelCount.store(grown, std::memory_order_relaxed);
    Log::Info("audio: all {} mixer channels busy, now {}", count, grown);
    return grown > count ? count : -1;
}

void AudioDevice::FreeChunks() {
    // Chunks go before the map is cleared, because clearing it releases the bytes they point into.
    for (auto& [clip, converted] : _converted) Mix_FreeChunk(converted.chunk);
    _converted.clear();
}

// Setting _failed keeps later plays from retrying the device each time; a successful Open clears
// it.
void AudioDevice::Fail(const char* what, const char* reason) {
    _failed = true;
    if (!_warned) Log::Warning("audio: {} ({}); running without sound", what, reason);
    _warned = true;
}

}  // namespace engine

#pragma once
// Plays clips from a game object, in 2D: no position, no distance. Music is a source with
// `loop` on. While the audio device is open the mixer says when a sound has ended; without
// one the game clock does, from the clip's length, so logic that waits for a clip to finish
// behaves the same with or without sound.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    std::string clip;         // resource path ("Audio/Zap")
    float volume = 1;         // 0..1; a change reaches what plays in the frame's audio phase
    bool loop = false;        // read when Play starts the clip
    bool playOnAwake = true;  // plays the clip each time the source becomes active and enabled
    bool mute = false;        // like volume 0

    // The clip at `clip`, loaded on first use, or the one set in code.
    AudioClip* GetClip();
    // A clip made in code; `clip` becomes its resource path (empty when it has none).
    void SetClip(AudioClip* audioClip);

    // Starts the clip from its beginning; one-shots keep playing.
    void Play();
    // Pauses the clip and the one-shots; UnPause continues them where they were.
    void Pause();
    void UnPause();
    // Stops the clip and the one-shots.
    void Stop();
    // The clip or a one-shot is sounding; paused sounds do not count.
    bool isPlaying() const;
    // Seconds into the clip: wraps when looping, 0 when stopped.
    float time() const;
    // Plays over whatever this source plays, at volume * volumeScale, leaving the clip alone.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    void PlayOneShot(std::string_view resourcePath, float volumeScale = 1);

    void OnEnable() override;
    void AudioUpdate() override;
    void OnDisable() override;
    SERIALIZE_FIELDS(AudioSource, Component);

private:
    // A sound on a mixer channel, or timed on the game clock when nothing is audible.
    struct Sound {
        AudioPlayback playback;
        double startedAt = 0;  // unscaled game time, moved on by each pause
        double pausedAt = -1;  // unscaled game time of the pause; < 0 while not paused
        float length = 0;
        float volumeScale = 1;
        bool loop = false;
        bool active = false;
    };

    bool CanPlay(const char* what) const;
    Sound Start(const AudioClip& audioClip, float volumeScale, bool looping);
    // Not ended yet (paused or not).
    bool Sounding(const Sound& sound) const;
    double Elapsed(const Sound& sound) const;
    void PauseSound(Sound& sound);
    void ResumeSound(Sound& sound);
    void StopSound(Sound& sound);
    void DropEnded();
    float EffectiveVolume() const;
    void ApplyVolume();

    Sound _main;
    std::vector<Sound> _oneShots;
    Ref<AudioClip> _clip;
    std::string _resolvedPath;  // the path _clip was loaded from
    float _appliedVolume = -1;
};

}  // namespace engine

/*
 * Plays one main clip and any number of overlapping one-shots for a component, each tracked as a
 * Sound. Start asks the device to play and also notes the clock, so a sound that got no channel
 * still runs its course: Sounding and time() read the mixer for audible sounds and elapsed
 * unscaled time for silent ones. AudioUpdate pushes volume changes to running sounds and then
 * clears out the ended ones, and disabling the component stops everything.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
namespace {
// Sounds play in real time, whatever the time scale: the clock without a device does too.
double Now() { return Time::unscaledTimeAsDouble(); }
}  // namespace

AudioClip* AudioSource::GetClip() {
    // Loads again when the path field was edited directly, or when the handle is empty though a
    // path is set, so a failed load is retried on the next call.
    if (clip != _resolvedPath || (!_clip && !clip.empty())) {
        _resolvedPath = clip;
        _clip = clip.empty() ? nullptr : Resources::Load<AudioClip>(clip);
    }
    return _clip.Get();
}

void AudioSource::SetClip(AudioClip* audioClip) {
    _clip = audioClip;
    clip = audioClip ? audioClip->resourcePath() : std::string();
    // Marking the path as resolved keeps GetClip from loading over the clip given here, even one
    // with an empty path.
    _resolvedPath = clip;
}

// Not isActiveAndEnabled: a sibling's Awake may play it before its own OnEnable has run.
bool AudioSource::CanPlay(const char* what) const {
    if (enabled() && gameObject()->activeInHierarchy()) return true;
    Log::Warning("audio: '{}' cannot {}: its AudioSource is disabled or inactive", name(), what);
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    // Runs before the clip is looked up, so the old sound ends even when there is nothing new to
    // play.
    StopSound(_main);
    AudioClip* audioClip = GetClip();
    if (!audioClip) {
        if (clip.empty()) Log::Warning("audio: '{}' has no clip to play", name());  // a failed load was reported
        return;
    }
    _main = Start(*audioClip, 1, loop);
}

void AudioSource::Pause() {
    PauseSound(_main);
    for (Sound& s : _oneShots) PauseSound(s);
}

void AudioSource::UnPause() {
    ResumeSound(_main);
    for (Sound& s : _oneShots) ResumeSound(s);
}

void AudioSource::Stop() {
    StopSound(_main);
    for (Sound& s : _oneShots) StopSound(s);
    _oneShots.clear();
}

bool AudioSource::isPlaying() const {
    auto playing = [this](const Sound& s) { return s.pausedAt < 0 && Sounding(s); };
    return playing(_main) || std::any_of(_oneShots.begin(), _oneShots.end(), playing);
}

float AudioSource::time() const {
    if (!Sounding(_main) || _main.length <= 0) return 0;
    double t = _main.playback.audible() ? AudioDevice::Instance().Position(_main.playback) : Elapsed(_main);
    // Five seconds into a looping 2 second clip gives 1; a sound that does not loop is capped at
    // its length.
    return float(_main.loop ? std::fmod(t, double(_main.length)) : std::min(t, double(_main.length)));
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (!oneShot) {
        Log::Warning("audio: '{}': PlayOneShot without a clip", name());
        return;
    }
    DropEnded();
    _oneShots.push_back(Start(*oneShot, volumeScale, false));
}

void AudioSource::PlayOneShot(std::string_view resourcePath, float volumeScale) {
    if (AudioClip* oneShot = Resources::Load<AudioClip>(resourcePath)) PlayOneShot(oneShot, volumeScale);
}

void AudioSource::OnEnable() {
    // Testing the clip first lets a source without one start quietly, without the warning Play
    // would log.
    if (playOnAwake && GetClip()) Play();
}

void AudioSource::AudioUpdate() {
    ApplyVolume();
    DropEnded();
    if (_main.active && !Sounding(_main)) _main = Sound{};
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SerializeFields(Archive& archive) {
    archive.Field("clip", clip);
    archive.Field("volume", volume);
    archive.Field("loop", loop);
    archive.Field("playOnAwake", playOnAwake);
    archive.Field("mute", mute);
}

AudioSource::Sound AudioSource::Start(const AudioClip& audioClip, float volumeScale, bool looping) {
    ApplyVolume();  // what already plays gets a changed volume together with the new sound
    Sound s;
    s.length = audioClip.length();
    s.volumeScale = volumeScale;
    s.loop = looping;
    s.active = true;
    s.startedAt = Now();
    s.playback = AudioDevice::Instance().Play(audioClip, EffectiveVolume() * volumeScale, looping);
    return s;
}

bool AudioSource::Sounding(const Sound& sound) const {
    if (!sound.active) return false;
    if (sound.playback.audible()) return AudioDevice::Instance().IsPlaying(sound.playback);
    // A silent loop has no end of its own; a silent single play ends once the clock has covered
    // the clip's length, and a pause holds that off.
    return sound.loop || Elapsed(sound) < sound.length;
}

double AudioSource::Elapsed(const Sound& sound) const {
    return (sound.pausedAt >= 0 ? sound.pausedAt : Now()) - sound.startedAt;
}

void AudioSource::PauseSound(Sound& sound) {
    // A second pause must not move pausedAt, or the time between the two would count as played.
    if (sound.pausedAt >= 0 || !Sounding(sound)) return;
    AudioDevice::Instance().Pause(sound.playback);
    sound.pausedAt = Now();
}

void AudioSource::ResumeSound(Sound& sound) {
    if (sound.pausedAt < 0 || !sound.active) return;
    AudioDevice::Instance().Resume(sound.playback);
    // Shifts the start by the length of the pause: started at 10, paused at 13 and resumed at 20
    // gives 17, so elapsed time goes on from 3.
    sound.startedAt += Now() - sound.pausedAt;
    sound.pausedAt = -1;
}

void AudioSource::StopSound(Sound& sound) {
    if (sound.active) AudioDevice::Instance().Stop(sound.playback);
    sound = Sound{};
}

void AudioSource::DropEnded() {
    std::erase_if(_oneShots, [this](const Sound& s) { return !Sounding(s); });
}

float AudioSource::EffectiveVolume() const {
    return mute || !std::isfinite(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::ApplyVolume() {
    float effective = EffectiveVolume();
    if (effective == _appliedVolume) return;
    _appliedVolume = effective;
    AudioDevice& device = AudioDevice::Instance();
    // Handles of ended sounds may be passed here and below, as the device ignores a stale ticket.
    device.SetVolume(_main.playback, effective * _main.volumeScale);
    for (const Sound& s : _oneShots) device.SetVolume(s.playback, effective * s.volumeScale);
}

REGISTER_COMPONENT(AudioSource);

}  // namespace engine

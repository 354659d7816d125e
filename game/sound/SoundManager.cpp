/*
 * Plays effects, music and vibration as far as the stored player settings allow. Effects go
 * through a pool of sources that grows when none is idle; music has one source, and Update moves
 * on when its track stops. Awake has to run before Start, because the first track plays only if
 * the cached sound setting, filled in Awake, is on. The setters write the stored preference and
 * the cached copy together.
 */
#include "game/sound/SoundManager.h"

#include "GameLib/IListExtensions.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(SoundManager);

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

void SoundManager::SerializeFields(engine::Archive& a) {
    a.Field("scannerDown", scannerDown);
    a.Field("killCharacter", killCharacter);
    a.Field("gameover", gameover);
    a.Field("win", win);
    a.Field("doorOpen", doorOpen);
    a.Field("click", click);
    a.Field("coin", coin);
    a.Field("bgMusicSource", bgMusicSource);
    a.Field("bgMusic", bgMusic);
    a.Field("bgMusicIndex", bgMusicIndex);
}

// ---- settings -----------------------------------------------------------------------------

bool SoundManager::ReadSetting(const std::string& key, const char* wrongMessage) {
    using Type = engine::PreferenceStore::Type;
    Type type = engine::PlayerPrefs::TypeOf(key);
    // A missing key reads as off, with no warning and nothing written.
    if (type == Type::None) return false;
    if (type == Type::Int) {
        int value = engine::PlayerPrefs::GetInt(key);
        if (value == 0 || value == 1) return value == 1;
        engine::Log::Warning("{}{}", wrongMessage, value);
    } else if (type == Type::Float) {
        engine::Log::Warning("{}{}", wrongMessage, engine::PlayerPrefs::GetFloat(key));
    } else {
        engine::Log::Warning("{}{}", wrongMessage, engine::PlayerPrefs::GetString(key));
    }
    // Reached when the stored value is not an Int of 0 or 1: a stored 5, for example, is logged,
    // overwritten with 1 and read as on, so the next read finds a valid value.
    engine::PlayerPrefs::SetInt(key, 1);
    return true;
}

// Reads the store on each call and refreshes the cached copy that Update and PlayCurrentTrack
// test.
bool SoundManager::IsSoundOn() {
    _isSoundOn = ReadSetting(SOUND_KEY, "Wrong sound config ? ");
    return _isSoundOn;
}

void SoundManager::SetSoundOn(bool on) {
    engine::PlayerPrefs::SetInt(SOUND_KEY, on ? 1 : 0);
    // Set before the music is stopped, so Update does not take the silence for the end of a track.
    _isSoundOn = on;
    // The setting is saved even when there is no manager; only the music needs the instance.
    if (!IsInstanceValid()) return;
    engine::AudioSource* music = I()->bgMusicSource.Get();
    if (!music) return;
    if (on) music->Play();
    else music->Stop();
}

bool SoundManager::IsVibration() {
    _isVibration = ReadSetting(VIBRATION_KEY, "Wrong vibration config ? ");
    return _isVibration;
}

void SoundManager::SetVibration(bool on) {
    engine::PlayerPrefs::SetInt(VIBRATION_KEY, on ? 1 : 0);
    _isVibration = on;
}

// Awake calls this before it reads the settings, since a missing key would read as off; values
// already stored are kept.
void SoundManager::WriteDefaultSettings() {
    if (!engine::PlayerPrefs::HasKey(VIBRATION_KEY)) engine::PlayerPrefs::SetInt(VIBRATION_KEY, 1);
    if (!engine::PlayerPrefs::HasKey(SOUND_KEY)) engine::PlayerPrefs::SetInt(SOUND_KEY, 1);
}

// ---- effects ------------------------------------------------------------------------------

void SoundManager::PlaySoundEffect(const AudioClipInfo& soundInfo) {
    if (!IsSoundOn()) return;
    engine::AudioClip* clip = soundInfo.audioClip.Get();
    if (!clip) return;  // a clip that failed to load was reported by the loader
    engine::AudioSource* source = GetAudioSource();
    source->SetClip(clip);
    source->volume = soundInfo.defaultVolume;
    source->loop = false;
    source->Play();
}

void SoundManager::PlayVibrationEffect() {
    if (IsVibration()) engine::Device::Vibrate(VIBRATION_MS);
}

// Reuses the first idle source and adds one only when all are busy or gone, so three overlapping
// effects need three sources.
engine::AudioSource* SoundManager::GetAudioSource() {
    for (const engine::Ref<engine::AudioSource>& pooled : _audioSources)
        if (engine::AudioSource* source = pooled.Get(); source && !source->isPlaying()) return source;
    return GetNewAudioSource();
}

engine::AudioSource* SoundManager::GetNewAudioSource() {
    engine::GameObject* holder =
        engine::GameObject::Create("AudioSource " + std::to_string(_audioSources.size()), transform());
    auto* source = holder->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    _audioSources.push_back(source);
    return source;
}

// ---- music --------------------------------------------------------------------------------

bool SoundManager::PlayCurrentTrack() {
    engine::AudioSource* music = bgMusicSource.Get();
    if (!music || bgMusic.empty()) return false;
    // The index must already lie inside the playlist: Start checks it and PlayNextTrack wraps it.
    const AudioClipInfo& track = bgMusic[size_t(bgMusicIndex)];
    engine::AudioClip* clip = track.audioClip.Get();
    if (!clip) return false;
    music->SetClip(clip);
    music->volume = track.defaultVolume;
    // Not looped, so the source falls silent at the end of the track and Update can move on.
    music->loop = false;
    // With sound off the clip is still set and counts as playable, which leaves SetSoundOn(true) a
    // track to start.
    if (_isSoundOn) music->Play();
    return true;
}

// Tries each track at most once, beginning after the current one and wrapping: with 3 tracks and
// index 2 the order is 0, 1, 2. If none can be played, the flag keeps Update from trying and
// logging again every frame.
void SoundManager::PlayNextTrack() {
    for (size_t tried = 0; tried < bgMusic.size(); ++tried) {
        bgMusicIndex = (bgMusicIndex + 1) % int(bgMusic.size());
        if (PlayCurrentTrack()) return;
    }
    _noPlayableMusic = true;
    engine::Log::Error("SoundManager: no clip of the music playlist can be played; the music stays off");
}

// ---- lifecycle ----------------------------------------------------------------------------

void SoundManager::Awake() {
    I();  // takes the slot, so the settings reach this manager's music
    IToolFeedback::Set(this);
    WriteDefaultSettings();
    bool vibration = IsVibration();
    bool sound = IsSoundOn();
    engine::Log::Info("Check setting: {} -- {}", TrueFalse(vibration), TrueFalse(sound));
}

void SoundManager::Start() {
    if (bgMusic.empty()) {
        engine::Log::Error("SoundManager: the music playlist is empty");
        _noPlayableMusic = true;
        return;
    }
    if (!bgMusicSource) {
        engine::Log::Error("SoundManager: no music source");
        _noPlayableMusic = true;
        return;
    }
    // Shuffled before the index is used, so a fixed bgMusicIndex does not fix the opening track.
    GameLib::IListExtensions::Shuffle(bgMusic);
    // Synthesising a track takes tens of milliseconds: done here, with the mixer's copy, a
    // track change during play neither stalls a frame nor allocates, and the music's memory is
    // all taken at start.
    for (const AudioClipInfo& track : bgMusic)
        if (engine::AudioClip* clip = track.audioClip.Get()) engine::AudioDevice::Instance().Prepare(*clip);
    if (bgMusicIndex < 0 || bgMusicIndex >= int(bgMusic.size())) {
        engine::Log::Warning("SoundManager: bgMusicIndex {} is outside the playlist of {}; starting at 0",
                             bgMusicIndex, bgMusic.size());
        bgMusicIndex = 0;
    }
    if (!PlayCurrentTrack()) PlayNextTrack();
}

void SoundManager::Update() {
    if (!_isSoundOn || _noPlayableMusic) return;
    engine::AudioSource* music = bgMusicSource.Get();
    if (music && !music->isPlaying()) PlayNextTrack();
}

void SoundManager::OnDestroy() {
    // Clears the slot only if this manager holds it, so another that has taken it since stays in
    // place.
    if (IToolFeedback::Get() == this) IToolFeedback::Set(nullptr);
}

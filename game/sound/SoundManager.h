#pragma once
// The sound player of the main scene: every effect goes through a pool of audio sources on
// children of its object (reused in pool order, a new one only when all are busy), the music
// is an endless playlist shuffled once per run, and it keeps the two settings the whole game
// consults, "IsSoundOn" and "IsVibration" (int 0 or 1 in the preference store).
//
// Scene fields: the seven effect clips, "bgMusicSource", "bgMusic", "bgMusicIndex".
#include <string>
#include <vector>

#include "GameLib/SingletonMono.h"
#include "engine/audio/AudioSource.h"
#include "game/core/AudioClipInfo.h"
#include "game/tools/IToolFeedback.h"

class SoundManager : public GameLib::SingletonMono<SoundManager>, public IToolFeedback {
public:
    static inline const std::string SOUND_KEY = "IsSoundOn";
    static inline const std::string VIBRATION_KEY = "IsVibration";
    static constexpr int VIBRATION_MS = 400;

    AudioClipInfo scannerDown;
    AudioClipInfo killCharacter;
    AudioClipInfo gameover;
    AudioClipInfo win;
    AudioClipInfo doorOpen;
    AudioClipInfo click;
    AudioClipInfo coin;

    engine::Ref<engine::AudioSource> bgMusicSource;
    std::vector<AudioClipInfo> bgMusic;  // the playlist; shuffled when the manager starts
    int bgMusicIndex = 0;

    // Read from the store. A value other than 0 or 1 (or not an int) is logged, rewritten as 1
    // and read as on; an absent key reads as off.
    static bool IsSoundOn();
    // Stores and caches the value, and starts (on) or stops (off) the music.
    static void SetSoundOn(bool on);
    static bool IsVibration();
    static void SetVibration(bool on);
    // Writes both settings as 1 where absent (the sound manager and the home menu do, as they
    // are made).
    static void WriteDefaultSettings();

    // Plays `soundInfo` at its default volume on a free pooled source; nothing while sound is off.
    void PlaySoundEffect(const AudioClipInfo& soundInfo);
    // One of the manager's own clips as an effect: SoundManager::Play(&SoundManager::win).
    static void Play(AudioClipInfo SoundManager::*clip) {
        SoundManager* sound = I();
        sound->PlaySoundEffect(sound->*clip);
    }
    // One device vibration while vibration is on.
    void PlayVibrationEffect() override;
    void PlayScannerDown() override { PlaySoundEffect(scannerDown); }

    // The first pooled source that is not playing, or a new one.
    engine::AudioSource* GetAudioSource();
    // A source on a new child object, added to the pool.
    engine::AudioSource* GetNewAudioSource();
    // Pooled sources so far, in pool order.
    const std::vector<engine::Ref<engine::AudioSource>>& audioSources() const { return _audioSources; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    SERIALIZE_FIELDS(SoundManager, GameLib::SingletonMono<SoundManager>);

private:
    static bool ReadSetting(const std::string& key, const char* wrongMessage);
    // Puts the playlist's clip at bgMusicIndex on the music source and plays it; false when
    // the clip cannot be had.
    bool PlayCurrentTrack();
    // The next clip of the playlist that plays, wrapping; gives up (logged once) when none does.
    void PlayNextTrack();

    static inline bool _isSoundOn = false;
    static inline bool _isVibration = false;
    std::vector<engine::Ref<engine::AudioSource>> _audioSources;
    bool _noPlayableMusic = false;
};

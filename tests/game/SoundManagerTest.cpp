/*
 * Drives the sound manager through the test clock and checks what reaches its music source, its
 * pool of effect sources, the stored settings and the log. A fixture builds a manager in two
 * stages: adding the component wakes it, which reads and writes the settings, and the first frame
 * starts it, which sets the music going. Tests rely on that gap: stored values go in before the
 * manager is made, and playlists are changed before the first frame. The on/off settings are
 * static, so a change made through the class has to reach the living manager at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "game/sound/SoundManager.h"

using namespace gametest;

namespace {
using Type = engine::PreferenceStore::Type;

// A clip of `seconds` registered under `path` (the sound manager's fields name clips by path).
AudioClipInfo ToneAt(const std::string& path, float seconds) {
    // Mono samples at 8000 per second, so the sample count fixes the length: 0.5 seconds gives
    // 4000 samples.
    std::vector<float> samples(size_t(std::lround(seconds * 8000)), 0.25f);
    auto* clip = static_cast<engine::AudioClip*>(
        engine::Resources::Add(path, engine::AudioClip::FromSamples(std::move(samples), 1, 8000)));
    // The second value is the volume that the tests later expect on the playing source.
    return AudioClipInfo{engine::AssetRef<engine::AudioClip>(clip), 0.5f};
}

class SoundTest : public GameTest {
protected:
    // A sound manager with a music source and a playlist of `tracks` clips of one second;
    // it has woken (settings written) and not yet started.
    SoundManager* MakeManager(int tracks = 3) {
        engine::GameObject* holder = engine::GameObject::Create("SoundManager");
        engine::GameObject* musicHolder = engine::GameObject::Create("Music", holder->transform());
        auto* source = musicHolder->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        // Adding the component wakes the manager before its fields below are filled, so anything
        // that needs the music source or the playlist has to wait for the first frame.
        auto* manager = holder->AddComponent<SoundManager>();
        manager->bgMusicSource = source;
        // Each track has its own path, so a test can tell by the clip which entry is playing.
        for (int i = 0; i < tracks; ++i) manager->bgMusic.push_back(ToneAt("Test/Track" + std::to_string(i), 1));
        manager->click = ToneAt("Test/Effect", 0.5f);
        return manager;
    }
    static engine::AudioSource* Music(SoundManager* manager) { return manager->bgMusicSource.Get(); }
    static engine::AudioClip* Track(SoundManager* manager, int index) {
        return manager->bgMusic[size_t(index)].audioClip.Get();
    }
};
}  // namespace

TEST_F(SoundTest, FirstLaunchWritesBothSettingsAsOn) {
    // The capture has to exist before the manager is made, since the settings line is logged while
    // it wakes.
    engine::LogCapture log;
    MakeManager();
    EXPECT_EQ(engine::PlayerPrefs::TypeOf(SoundManager::SOUND_KEY), Type::Int);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SoundManager::SOUND_KEY), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SoundManager::VIBRATION_KEY), 1);
    EXPECT_TRUE(SoundManager::IsSoundOn());
    EXPECT_TRUE(SoundManager::IsVibration());
    EXPECT_TRUE(log.Contains("Check setting: True -- True"));
}

TEST_F(SoundTest, StoredSettingsAreKeptAndCorruptedOnesRewrittenAsOn) {
    struct Case {
        const char* what;
        std::function<void()> store;
        bool soundOn, vibrationOn;
        const char* logged;  // nullptr: nothing is logged as wrong
    };
    // Each case stores only what it names. A key left out is missing and comes out as on, as at
    // first launch, so "sound 5" also expects vibration to be on.
    const std::vector<Case> cases = {
        {"both off", [] { engine::PlayerPrefs::SetInt("IsSoundOn", 0), engine::PlayerPrefs::SetInt("IsVibration", 0); },
         false, false, nullptr},
        {"sound 5", [] { engine::PlayerPrefs::SetInt("IsSoundOn", 5); }, true, true, "Wrong sound config ? 5"},
        {"vibration -1", [] { engine::PlayerPrefs::SetInt("IsVibration", -1); }, true, true,
         "Wrong vibration config ? -1"},
        {"sound as text", [] { engine::PlayerPrefs::SetString("IsSoundOn", "off"); }, true, true,
         "Wrong sound config ? off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous manager wrote; otherwise its values would count as stored
        // settings in this case.
        engine::PlayerPrefs::DeleteAll();
        c.store();
        engine::LogCapture log;
        SoundManager* manager = MakeManager();
        EXPECT_EQ(SoundManager::IsSoundOn(), c.soundOn);
        EXPECT_EQ(SoundManager::IsVibration(), c.vibrationOn);
        // For "sound as text" this shows that the string was replaced by an integer, not just read
        // as on.
        EXPECT_EQ(engine::PlayerPrefs::TypeOf("IsSoundOn"), Type::Int);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSoundOn"), c.soundOn ? 1 : 0);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("IsVibration"), c.vibrationOn ? 1 : 0);
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged));
        else EXPECT_FALSE(log.Contains("Wrong"));
        // The old manager has to go before the next round makes another one.
        engine::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(SoundTest, MusicStopsWhileSoundIsOffAndTheShuffledPlaylistGoesOnAfterward) {
    SoundManager* manager = MakeManager();
    Frame();  // Start: shuffled, the clip at bgMusicIndex plays
    engine::AudioSource* music = Music(manager);
    int first = manager->bgMusicIndex;
    ASSERT_TRUE(music->isPlaying());
    EXPECT_EQ(music->GetClip(), Track(manager, first));
    EXPECT_FLOAT_EQ(music->volume, 0.5f);

    // Stops halfway through a one-second track, so that a restart from the beginning can be told
    // from a resume at 0.5.
    Seconds(0.5);
    SoundManager::SetSoundOn(false);
    EXPECT_FALSE(music->isPlaying());
    Seconds(3);  // longer than every clip: the playlist does not move while off
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(manager->bgMusicIndex, first);

    SoundManager::SetSoundOn(true);
    // No frame runs between the switch and this check: the static setter itself starts the music
    // again.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->GetClip(), Track(manager, first));
    EXPECT_LT(music->time(), 0.05f);  // from its beginning

    // At its end the next clip of the shuffled order follows, and the order wraps.
    for (int k = 1; k <= 3; ++k) {
        // Slightly longer than a track, so each round crosses exactly one track end. With first =
        // 2 the expected indexes are 0, 1 and 2.
        Seconds(1.05);
        int expected = (first + k) % 3;
        EXPECT_EQ(manager->bgMusicIndex, expected);
        EXPECT_EQ(music->GetClip(), Track(manager, expected));
        EXPECT_TRUE(music->isPlaying());
    }
}

TEST_F(SoundTest, MusicStartsOnlyOnceSoundIsOn) {
    // Stored before the manager exists, because the setting is read when it wakes.
    engine::PlayerPrefs::SetInt("IsSoundOn", 0);
    SoundManager* manager = MakeManager();
    Frame();
    engine::AudioSource* music = Music(manager);
    // Taken after the starting frame, so it is the index that the silent playlist must hold for
    // the next three seconds.
    int first = manager->bgMusicIndex;
    Seconds(3);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(manager->bgMusicIndex, first);
    SoundManager::SetSoundOn(true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->GetClip(), Track(manager, first));
}

TEST_F(SoundTest, ABrokenPlaylistIsReportedOnceAndNeverCrashes) {
    struct Case {
        const char* what;
        std::function<void(SoundManager*)> spoil;
        const char* logged;
        bool plays;
    };
    // Each entry spoils a manager that has woken but not started. A bad index is recoverable, so
    // music still plays; with no tracks, or none that load, there is nothing to play.
    const std::vector<Case> cases = {
        {"empty", [](SoundManager* m) { m->bgMusic.clear(); }, "the music playlist is empty", false},
        {"index past the end", [](SoundManager* m) { m->bgMusicIndex = 7; }, "bgMusicIndex 7 is outside", true},
        {"no clip loads",
         [](SoundManager* m) {
             for (AudioClipInfo& track : m->bgMusic) track.audioClip = engine::AssetRef<engine::AudioClip>("Audio/Nowhere");
         },
         "no clip of the music playlist can be played", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundManager* manager = MakeManager();
        c.spoil(manager);
        engine::LogCapture log;
        Frames(30);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(Music(manager)->isPlaying(), c.plays);
        // Drops the first report, so that the next 30 frames show whether the same problem is
        // logged again.
        log.Clear();
        Frames(30);
        EXPECT_FALSE(log.Contains(c.logged)) << "reported once, not every frame";
        // Switching off and on takes the restart path with the spoiled playlist; surviving it is
        // the whole check. It also leaves sound on for the next case.
        SoundManager::SetSoundOn(false);
        SoundManager::SetSoundOn(true);
        engine::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(SoundTest, EffectsShareAPoolThatGrowsOnlyWhenEverySourceIsBusy) {
    SoundManager* manager = MakeManager();
    Frame();
    // All three calls fall in the same frame, so each finds the earlier sources busy and adds one:
    // the pool grows to 3.
    for (int i = 0; i < 3; ++i) manager->PlaySoundEffect(manager->click);
    const auto& pool = manager->audioSources();
    ASSERT_EQ(pool.size(), 3u);
    for (const auto& source : pool) {
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->transform()->parent(), manager->transform());
        EXPECT_FLOAT_EQ(source->volume, 0.5f);
    }

    // Longer than the half-second effect, so all three sources are free again and the next effect
    // takes the first one instead of adding a fourth.
    Seconds(0.6);
    engine::AudioSource* firstSource = pool[0].Get();
    manager->PlaySoundEffect(manager->click);
    EXPECT_EQ(pool.size(), 3u);
    EXPECT_TRUE(firstSource->isPlaying());
    EXPECT_FALSE(pool[1]->isPlaying());

    // While sound is off nothing plays and no source is made.
    SoundManager::SetSoundOn(false);
    // Five calls are more than the three sources could serve at once, so the pool would have to
    // grow if effects were still played.
    for (int i = 0; i < 5; ++i) manager->PlaySoundEffect(manager->click);
    EXPECT_EQ(pool.size(), 3u);
    EXPECT_FALSE(pool[1]->isPlaying());
}

TEST_F(SoundTest, VibrationFollowsItsSettingAndTheToolsReachTheManager) {
    SoundManager* manager = MakeManager();
    Frame();
    ASSERT_EQ(IToolFeedback::Get(), manager);
    {
        engine::LogCapture log;
        IToolFeedback::Get()->PlayVibrationEffect();
        EXPECT_TRUE(log.Contains("vibrate 400 ms"));
    }
    {
        SoundManager::SetVibration(false);
        // A new capture, so the vibration line logged above cannot be found here.
        engine::LogCapture log;
        manager->PlayVibrationEffect();
        EXPECT_FALSE(log.Contains("vibrate"));
    }
    // Set after the manager has started: the clip is looked up when the effect is played.
    manager->scannerDown = ToneAt("Test/ScannerDown", 0.3f);
    IToolFeedback::Get()->PlayScannerDown();
    // Exactly one source, as no effect was played before this and vibration needs none.
    ASSERT_EQ(manager->audioSources().size(), 1u);
    EXPECT_EQ(manager->audioSources()[0]->GetClip(), manager->scannerDown.audioClip.Get());

    engine::DestroyImmediate(manager->gameObject());
    // Destroying the manager must also withdraw it as the tools' feedback, or they would be left
    // with a dangling pointer.
    EXPECT_EQ(IToolFeedback::Get(), nullptr);
}

TEST_F(SoundTest, TheMainSceneCarriesEveryClipAndAPlaylistOfThree) {
    ASSERT_NE(engine::SceneManager::LoadScene("MainScene"), nullptr);
    SoundManager* manager = SoundManager::I();
    EXPECT_EQ(manager->gameObject()->name, "SoundManager");
    // The list holds addresses, so the loop checks the scene's own fields. The trace names the
    // path of the clip that failed.
    for (AudioClipInfo* info : {&manager->scannerDown, &manager->killCharacter, &manager->gameover, &manager->win,
                                &manager->doorOpen, &manager->click, &manager->coin}) {
        SCOPED_TRACE(info->audioClip.path());
        ASSERT_NE(info->audioClip.Get(), nullptr);
        EXPECT_GT(info->audioClip->length(), 0);
    }
    // A longer playlist passes too; three is the minimum.
    ASSERT_GE(manager->bgMusic.size(), 3u);
    Frame();
    EXPECT_TRUE(Music(manager)->isPlaying());
}

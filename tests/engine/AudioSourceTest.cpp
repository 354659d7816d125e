/*
 * Runs audio sources against a real mixer on SDL's dummy driver, against no device, and against a
 * device that fails to open. Tone builds sine clips of known length and level, and Speaker puts a
 * source on a new object. The playback tests advance frames while real time passes, because the
 * mixer decides when a sound ends; the silent ones count frames, because the game clock does. The
 * device is one instance shared by the tests, so a test that changes its state has to put it back.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "EngineFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/TypeRegistry.h"

using namespace engine;
using namespace enginetest;

namespace {
// The sample count is rounded, so 0.4 s at 44100 Hz gives 17640 samples. The caller owns the clip
// and hands sources a raw pointer, so it keeps the clip while the sound is wanted.
std::unique_ptr<AudioClip> Tone(float seconds, float amplitude = 0.5f, int rate = 44100) {
    std::vector<float> samples(size_t(std::lround(seconds * rate)));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = amplitude * float(std::sin(6.283185307 * 440.0 * double(i) / rate));
    return AudioClip::FromSamples(std::move(samples), 1, rate);
}

// What the mixer sends to the device, measured on the audio thread.
struct MixMeter {
    // Atomic because the audio thread writes these while the test thread reads and resets them.
    std::atomic<int> peak{0};
    std::atomic<int> passes{0};
    static void Measure(void* meter, Uint8* stream, int length) {
        auto* m = static_cast<MixMeter*>(meter);
        const auto* s = reinterpret_cast<const int16_t*>(stream);
        int peak = 0;
        // length counts bytes and a sample takes two, so a 4096-byte stream holds 2048 samples.
        for (int i = 0; i < length / 2; ++i) peak = std::max(peak, std::abs(int(s[i])));
        m->peak.store(std::max(m->peak.load(), peak));
        // Counted after the peak is stored, so a reader that sees the new count also sees that
        // pass's peak.
        ++m->passes;
    }
};

class SourceTest : public EngineTest {
protected:
    AudioSource* Speaker(AudioClip* clip, bool loop = false) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->loop = loop;
        return source;
    }
};
}  // namespace

// On SDL's dummy driver: a real mixer that plays into nothing, in real time, on SDL's audio
// thread (the suite name ends in Threads so the ThreadSanitizer build runs it).
class AudioPlaybackThreads : public SourceTest {
protected:
    AudioPlaybackThreads() {
        // Open refuses while the device is forced closed, so the force is lifted first.
        AudioDevice::Instance().ForceClosed(false);
        EXPECT_TRUE(AudioDevice::Instance().Open(true));
    }
    // Runs frames until `done` holds, for up to `seconds` of real time.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 3) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Keep seconds below 3: FramesUntil gives up after its default limit, and its result is not
    // looked at here.
    void Wait(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        FramesUntil([&] { return std::chrono::steady_clock::now() >= end; });
    }
    // The loudest output sample over a few mix passes that start after the call.
    float MixedPeak(MixMeter& meter) {
        // Frames keep running while passes are counted, which is what lets a changed volume reach
        // the mixer. Two passes flush sound mixed under the old settings, then the peak is cleared
        // and three more are measured.
        int start = meter.passes.load();
        FramesUntil([&] { return meter.passes.load() >= start + 2; });  // what is queued already
        meter.peak = 0;
        start = meter.passes.load();
        FramesUntil([&] { return meter.passes.load() >= start + 3; });
        // Scales 16-bit samples to 0..1: a peak of 16384 reads as about 0.5.
        return float(meter.peak.load()) / 32767.0f;
    }
};

TEST_F(AudioPlaybackThreads, PlaysUntilTheMixerFinishesTheClip) {
    auto clip = Tone(0.4f);
    AudioSource* source = Speaker(clip.get());
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Each frame sleeps at least 2 ms, so 0.05 s holds up to 25 frames, or 25/60 = 0.42 s of game
    // time. That could pass the clip's 0.4 s, so a source timed on the game clock might already
    // have stopped.
    Wait(0.05);  // frames outpace real time here: the mixer decides, not the game clock
    EXPECT_TRUE(source->isPlaying()) << "not over before the mixer played it";
    EXPECT_GT(source->time(), 0.0f);
    EXPECT_LT(source->time(), 0.4f);
    EXPECT_TRUE(FramesUntil([&] { return !source->isPlaying(); }));
    EXPECT_EQ(source->time(), 0.0f);

    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioPlaybackThreads, LoopKeepsPlayingPastTheClipLength) {
    auto clip = Tone(0.05f);
    AudioSource* source = Speaker(clip.get(), true);
    source->Play();
    Wait(0.3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GE(source->time(), 0.0f);
    EXPECT_LT(source->time(), 0.05f) << "time wraps";
}

TEST_F(AudioPlaybackThreads, PauseHoldsThePlaceAndUnPauseGoesOn) {
    auto clip = Tone(1);
    AudioSource* source = Speaker(clip.get());
    source->Play();
    ASSERT_TRUE(FramesUntil([&] { return source->time() > 0.05f; }));
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    float held = source->time();
    Wait(0.1);
    EXPECT_EQ(source->time(), held);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(FramesUntil([&] { return source->time() > held + 0.02f; }));
}

TEST_F(AudioPlaybackThreads, OutputFollowsVolumeAndMute) {
    MixMeter meter;
    // The callback runs on the audio thread and keeps a pointer to the local meter, so it has to
    // be removed before this test returns. The checks in between are EXPECTs, which do not return
    // early.
    Mix_SetPostMix(&MixMeter::Measure, &meter);
    auto clip = Tone(1, 0.5f, 22050);  // converted to the device's rate on the way
    AudioSource* source = Speaker(clip.get(), true);
    source->Play();
    EXPECT_NEAR(MixedPeak(meter), 0.5f, 0.03f);
    source->volume = 0.5f;
    EXPECT_NEAR(MixedPeak(meter), 0.25f, 0.02f) << "applied by the next Update";
    source->mute = true;
    EXPECT_EQ(MixedPeak(meter), 0.0f);
    source->mute = false;
    // Stopping the loop leaves the one-shot alone in the mix: amplitude 0.5 * volume 0.5 * scale
    // 0.5 = 0.125.
    source->Stop();
    source->PlayOneShot(clip.get(), 0.5f);
    EXPECT_NEAR(MixedPeak(meter), 0.125f, 0.02f) << "a one-shot plays at volume * volumeScale";
    Mix_SetPostMix(nullptr, nullptr);
}

TEST_F(AudioPlaybackThreads, ChannelsGrowWhenAllAreBusy) {
    auto clip = Tone(0.5f);
    AudioDevice& device = AudioDevice::Instance();
    const int channels = device.channelCount();
    std::vector<AudioSource*> sources;
    // Looping sounds never free their channels by ending, so the last eight need channels the
    // device did not have at the start.
    for (int i = 0; i < channels + 8; ++i) {
        sources.push_back(Speaker(clip.get(), true));
        sources.back()->Play();
    }
    EXPECT_GT(device.channelCount(), channels);
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
    Frames(1);
    for (AudioSource* s : sources) s->Stop();
}

TEST_F(AudioPlaybackThreads, OneShotsPlayBesideTheClipAndStopWithIt) {
    auto hum = Tone(1);
    Resources::Add("Audio/Blip", Tone(0.1f));
    AudioSource* source = Speaker(nullptr);
    source->PlayOneShot("Audio/Blip");
    EXPECT_TRUE(source->isPlaying()) << "a one-shot counts as playing";
    EXPECT_EQ(source->time(), 0.0f) << "the clip itself is not playing";
    EXPECT_TRUE(FramesUntil([&] { return !source->isPlaying(); }));

    source->SetClip(hum.get());
    source->Play();
    // The clip and two one-shots now sound together, and a single Stop has to end the three of
    // them.
    source->PlayOneShot(hum.get());
    source->PlayOneShot(hum.get());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioPlaybackThreads, PlaysOnAwakeFromItsFileAndStopsWhenDeactivated) {
    Resources::Add("Audio/Hum", Tone(0.5f));
    ASSERT_NE(TypeRegistry::FindComponent("AudioSource"), nullptr);
    // This object leaves playOnAwake out, so it shows that the default is to play; the one below
    // turns it off.
    GameObject* loud = ObjectIO::ReadObject(Json::parse(R"({"name": "Radio", "components": [
        {"type": "AudioSource", "clip": "Audio/Hum", "volume": 0.25, "loop": true}]})"), "test", {});
    GameObject* quiet = ObjectIO::ReadObject(Json::parse(R"({"name": "Spare", "components": [
        {"type": "AudioSource", "clip": "Audio/Hum", "playOnAwake": false}]})"), "test", {});
    ASSERT_TRUE(loud && quiet);
    auto* radio = loud->GetComponent<AudioSource>();
    EXPECT_TRUE(radio->isPlaying());
    EXPECT_FLOAT_EQ(radio->volume, 0.25f);
    EXPECT_FALSE(quiet->GetComponent<AudioSource>()->isPlaying());

    loud->SetActive(false);
    EXPECT_FALSE(radio->isPlaying());
    loud->SetActive(true);
    EXPECT_TRUE(radio->isPlaying()) << "playOnAwake plays again on reactivation";
    Destroy(loud);
    Frames(1);
}

TEST_F(AudioPlaybackThreads, ClipDestroyedWhilePlayingEndsItsSound) {
    auto clip = Tone(1);
    AudioSource* source = Speaker(clip.get(), true);
    source->Play();
    // Frees the samples while the mixer may be reading them, so the sound has to end within this
    // call. The checks come before a frame runs, which rules out a stop that waits for Update.
    clip.reset();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->GetClip(), nullptr);
    Frames(2);
}

TEST_F(AudioPlaybackThreads, NothingToPlayIsReportedNotPlayed) {
    auto clip = Tone(0.2f);
    struct Case {
        const char* what;
        std::function<void(AudioSource*)> setUp;
        LogLevel level;
        const char* fragment;
    } cases[] = {
        {"no clip", [](AudioSource*) {}, LogLevel::Warning, "has no clip to play"},
        {"missing clip", [](AudioSource* s) { s->clip = "Audio/Nowhere"; }, LogLevel::Error, "Audio/Nowhere"},
        {"disabled", [&](AudioSource* s) { s->SetClip(clip.get()); s->SetEnabled(false); }, LogLevel::Warning,
         "disabled or inactive"},
    };
    for (const Case& c : cases) {
        AudioSource* source = Speaker(nullptr);
        c.setUp(source);
        // Starts after setUp, so the counts below cover Play alone.
        LogCapture log;
        source->Play();
        EXPECT_FALSE(source->isPlaying()) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Count(c.level), 1) << c.what;
        EXPECT_TRUE(log.Contains(c.fragment)) << c.what;
    }
}

// No audio device: sources time their clips on the game clock.
class AudioSourceSilent : public SourceTest {
protected:
    AudioSourceSilent() { AudioDevice::Instance().ForceClosed(true); }
    // The device outlives the fixture, so the force is lifted for the tests that follow.
    ~AudioSourceSilent() override { AudioDevice::Instance().ForceClosed(false); }
};

TEST_F(AudioSourceSilent, IsPlayingFollowsTheClipLengthOnTheGameClock) {
    LogCapture log;
    EXPECT_FALSE(AudioDevice::Instance().Open(true)) << "forced closed";
    auto clip = Tone(0.5f);
    AudioSource* source = Speaker(clip.get());
    source->Play();
    EXPECT_FALSE(AudioDevice::Instance().isOpen());
    EXPECT_EQ(AudioDevice::Instance().channelCount(), 0);
    EXPECT_TRUE(source->isPlaying());
    Time::SetTimeScale(0.25f);  // sounds keep real time, like the mixer
    // 20 frames at 1/60 s are 0.33 s; scaled by 0.25 they would read 0.083 s instead. The 11
    // frames further down bring it to 0.517 s, just past the clip's 0.5 s.
    Frames(20);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 20 * DT, 1e-4);
    Frames(11);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(log.Lines().size(), 0u) << "closed on purpose is no failure";
}

TEST_F(AudioSourceSilent, LoopWrapsAndPauseStopsTheClock) {
    auto clip = Tone(0.4f);
    AudioSource* source = Speaker(clip.get(), true);
    source->Play();
    // 90 frames are 1.5 s: three rounds of 0.4 s and 0.3 s into the fourth.
    Frames(90);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 1e-3);
    source->Pause();
    // Had the clock run on, 30 more frames would bring it to 2.0 s, a loop boundary, and not 0.3.
    Frames(30);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 1e-3);
    source->UnPause();
    Frames(3);
    EXPECT_NEAR(source->time(), 0.35f, 1e-3);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceSilent, OneShotsEndWithTheirLength) {
    auto clip = Tone(0.2f);
    AudioSource* source = Speaker(nullptr);
    source->PlayOneShot(clip.get());
    // 10 frames are 0.167 s, short of the clip's 0.2 s; 13 are 0.217 s, past it.
    Frames(10);
    EXPECT_TRUE(source->isPlaying());
    Frames(3);
    EXPECT_FALSE(source->isPlaying());
}

class AudioDeviceFailure : public SourceTest {};

TEST_F(AudioDeviceFailure, WarnsOnceAndRunsSilently) {
    AudioDevice& device = AudioDevice::Instance();
    device.ForceClosed(false);
    ASSERT_TRUE(device.Open(true));
    device.Close();
    // Override priority puts the hint above an SDL_AUDIODRIVER environment variable, so the next
    // plain Open has to fail.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    LogCapture log;
    EXPECT_FALSE(device.Open());
    EXPECT_FALSE(device.Open());
    auto clip = Tone(0.25f);
    AudioSource* source = Speaker(clip.get());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(16);
    EXPECT_FALSE(source->isPlaying()) << "timed on the game clock";
    // Two failed Opens and a Play share this one warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("running without sound"));
    EXPECT_TRUE(device.Open(true)) << "the dummy driver again";
}

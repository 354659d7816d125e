/*
 * Renders sound descriptors, parsed from JSON or built in code, and checks the samples by
 * measurement. Parse feeds Synth::Render, Channel cuts one side and time window out of the result,
 * and Peak, Rms, Pitch and Roughness turn samples into a number to compare. Note names and step
 * patterns are tested without rendering. The two fixtures at the end load clips through Resources,
 * from a scratch folder and from the project's own sounds; both set the resource root before
 * loading and unload afterwards, so no clip carries over into another test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>  // getpid, for a scratch folder of this run's own

#include "EngineFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NotePattern.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace enginetest;

namespace {
constexpr int RATE = Synth::SAMPLE_RATE;

SoundDescriptor Parse(const std::string& json) {
    SoundDescriptor sound;
    std::optional<std::string> error = FromJson(json, sound, "test");
    // *error is read only when the expectation fails, which is when it holds a message.
    EXPECT_FALSE(error.has_value()) << *error;
    return sound;
}

// One channel of a clip between two times in seconds.
std::vector<float> Channel(const Pcm& pcm, int channel, double from = 0, double to = 1e9) {
    std::vector<float> out;
    // The default end of 1e9 s is cut to the clip's last frame. A start at or past the end gives
    // an empty result.
    int64_t begin = std::llround(from * RATE), end = std::min<int64_t>(std::llround(to * RATE), pcm.frames());
    // Samples are interleaved: in stereo, frame 10 of channel 1 is sample 10 * 2 + 1 = 21.
    for (int64_t f = begin; f < end; ++f) out.push_back(pcm.samples[size_t(f * pcm.channels + channel)]);
    return out;
}

float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// Estimated pitch of a stretch of signal: sign changes per second / 2.
double Pitch(const std::vector<float>& s) {
    int crossings = 0;
    // A cycle crosses zero twice, so 880 changes in one second read as 440 Hz. Short windows are
    // coarse: in 0.1 s a single crossing is worth 5 Hz, which the tolerances have to allow for.
    for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return crossings / 2.0 / (double(s.size()) / RATE);
}

// Level of the sample-to-sample steps relative to the level: high for bright, buzzy sound.
double Roughness(const std::vector<float>& s) {
    // Dividing by the level makes loud and quiet signals comparable. The signal must not be
    // silent, or the division is 0 by 0.
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(s[i] - s[i - 1]);
    return Rms(steps) / Rms(s);
}

// Spliced into a voice object as one more member, so callers supply the comma and braces. With no
// attack or release the level has no ramps at the ends.
const char* SUSTAINED = R"("envelope": {"attack": 0, "release": 0})";
}  // namespace

TEST(AudioSynth, EveryVoiceKindFillsTheDurationAudiblyWithinRange) {
    struct Case {
        const char* voices;
        // A panned voice makes the whole clip stereo, as in the last case; its two voices at
        // volume 3 also overload the mix, which puts the limiter to work.
        int channels;
    } cases[] = {
        {R"([{"wave": "sine", "frequency": 440}])", 1},
        {R"([{"wave": "square", "frequency": 220, "duty": 0.2}])", 1},
        {R"([{"wave": "saw", "frequency": 110}])", 1},
        {R"([{"wave": "triangle", "frequency": 660}])", 1},
        {R"([{"wave": "noise", "frequency": 8000}])", 1},
        {R"([{"wave": "saw", "frequency": 1800, "frequencyEnd": 200, "lowPass": 900}])", 1},
        {R"([{"wave": "sine", "frequency": 300, "vibrato": {"rate": 8, "depth": 2}}])", 1},
        {R"([{"wave": "square", "frequency": 220, "volume": 3}, {"wave": "saw", "frequency": 330, "volume": 3},
             {"wave": "noise", "frequency": 3000, "start": 0.1, "pan": 0.5}])", 2},
    };
    for (const Case& c : cases) {
        Pcm pcm = Synth::Render(Parse(std::string(R"({"duration": 0.25, "voices": )") + c.voices + "}"));
        SCOPED_TRACE(c.voices);
        EXPECT_EQ(pcm.sampleRate, RATE);
        EXPECT_EQ(pcm.channels, c.channels);
        EXPECT_EQ(pcm.samples.size(), size_t(RATE / 4 * c.channels));
        EXPECT_TRUE(std::all_of(pcm.samples.begin(), pcm.samples.end(), [](float s) { return std::isfinite(s); }));
        EXPECT_LE(Peak(pcm.samples), Synth::PEAK + 1e-6f) << "loud layers are limited";
        EXPECT_GT(Rms(pcm.samples), 0.05);
    }
}

TEST(AudioSynth, PitchFollowsFrequencySweepAndVibrato) {
    std::string steady = std::string(R"({"duration": 1, "voices": [{"frequency": 440, )") + SUSTAINED + "}]}";
    EXPECT_NEAR(Pitch(Channel(Synth::Render(Parse(steady)), 0)), 440, 2);

    // Exponential from 2000 Hz to 250 Hz: the first and last tenths sit near the ends.
    std::string sweep = std::string(R"({"duration": 1, "voices": [{"frequency": 2000, "frequencyEnd": 250, )") +
                        SUSTAINED + "}]}";
    Pcm swept = Synth::Render(Parse(sweep));
    // A window's average pitch is near the pitch at its middle, 0.05 s in from either end of the
    // sweep: 2000 * 0.125^0.05 is about 1802 Hz, and 250 * 8^0.05 about 277 Hz.
    EXPECT_NEAR(Pitch(Channel(swept, 0, 0, 0.1)), 2000 * std::pow(0.125, 0.05), 60);
    EXPECT_NEAR(Pitch(Channel(swept, 0, 0.9, 1.0)), 250 * std::pow(8.0, 0.05), 15);

    std::string wobble = std::string(R"({"duration": 1, "voices": [{"frequency": 600, "vibrato": {"rate": 4, "depth": 3}, )") +
                         SUSTAINED + "}]}";
    Pcm wobbled = Synth::Render(Parse(wobble));
    // Quarter periods of the vibrato: the pitch is near its top, then near its bottom.
    EXPECT_GT(Pitch(Channel(wobbled, 0, 0.03, 0.09)), 600 * 1.1);
    // At rate 4 a swing lasts 0.25 s, with its top at 0.0625 s and its bottom at 0.1875 s. The two
    // windows surround those moments and must average above 660 Hz and below 545 Hz.
    EXPECT_LT(Pitch(Channel(wobbled, 0, 0.16, 0.22)), 600 / 1.1);
}

TEST(AudioSynth, EnvelopeShapesTheLevel) {
    // Held 0.3 s: attack to 0.1, decay to half by 0.2, then the release ends at 0.4.
    Pcm pcm = Synth::Render(Parse(R"({"duration": 0.5, "voices": [{"wave": "square", "frequency": 440, "length": 0.3,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.1}}]})"));
    // Taken across the joint of attack and decay. The other levels are compared with it, so the
    // test does not depend on how loud the voice is rendered.
    float top = Peak(Channel(pcm, 0, 0.09, 0.11));
    // A straight rise reaches 0.02 / 0.1 = 0.2 of the top in this window, under the 0.25 allowed.
    // Likewise, halfway through the release a straight fall from 0.5 is down to 0.25, under 0.3.
    EXPECT_LT(Peak(Channel(pcm, 0, 0, 0.02)), 0.25f * top);
    EXPECT_NEAR(Peak(Channel(pcm, 0, 0.22, 0.3)), 0.5f * top, 0.05f * top);
    EXPECT_LT(Peak(Channel(pcm, 0, 0.35, 0.4)), 0.3f * top);
    EXPECT_EQ(Peak(Channel(pcm, 0, 0.401, 0.5)), 0.0f) << "silent after the release";
}

TEST(AudioSynth, LowPassTakesTheEdgeOff) {
    std::string raw = std::string(R"({"duration": 0.5, "voices": [{"wave": "saw", "frequency": 800, )") + SUSTAINED + "}]}";
    std::string filtered = std::string(R"({"duration": 0.5, "voices": [{"wave": "saw", "frequency": 800, "lowPass": 600, )") +
                           SUSTAINED + "}]}";
    EXPECT_LT(Roughness(Channel(Synth::Render(Parse(filtered)), 0)), 0.5 * Roughness(Channel(Synth::Render(Parse(raw)), 0)));
}

TEST(AudioSynth, LayeredVoicesPanToTheirSides) {
    Pcm pcm = Synth::Render(Parse(std::string(R"({"duration": 0.5, "voices": [)") +
                                  R"({"frequency": 300, "pan": -1, )" + SUSTAINED + "}, " +
                                  R"({"frequency": 700, "pan": 1, )" + SUSTAINED + "}]}"));
    // Channel would index past the end of a mono clip when asked for channel 1, so this has to
    // stop the test.
    ASSERT_EQ(pcm.channels, 2);
    EXPECT_NEAR(Pitch(Channel(pcm, 0)), 300, 3);
    EXPECT_NEAR(Pitch(Channel(pcm, 1)), 700, 3);
}

TEST(AudioSynth, SequencePlaysNotesOnTheGridAndRepeatsShortTracks) {
    // 120 bpm, 2 steps a beat: 0.25 s a step. The 4-step drum track plays twice over the 8.
    Pcm pcm = Synth::Render(Parse(R"({"sequence": {"tempo": 120, "stepsPerBeat": 2, "tracks": [
        {"instrument": {"envelope": {"attack": 0.002, "release": 0.01}}, "notes": "A4 . E5 - . . . ."},
        {"instrument": {"frequency": 100, "envelope": {"attack": 0.002, "release": 0.01}}, "notes": ". x . ."}]}})"));
    // The longer track sets the length: 8 steps of 0.25 s are 2 s.
    ASSERT_EQ(pcm.frames(), 2 * RATE);
    // The windows start 10 to 20 ms into a step, past the attack and past the 0.01 s release of a
    // note before.
    EXPECT_NEAR(Pitch(Channel(pcm, 0, 0.01, 0.24)), 440, 10);
    EXPECT_NEAR(Pitch(Channel(pcm, 0, 0.27, 0.49)), 100, 5) << "x: the instrument's own pitch";
    EXPECT_NEAR(Pitch(Channel(pcm, 0, 0.52, 0.99)), 659.26, 10) << "held over two steps";
    EXPECT_EQ(Peak(Channel(pcm, 0, 1.02, 1.24)), 0.0f) << "rest";
    EXPECT_NEAR(Pitch(Channel(pcm, 0, 1.27, 1.49)), 100, 5) << "the short track again";
    EXPECT_EQ(Peak(Channel(pcm, 0, 1.52, 2.0)), 0.0f);
}

TEST(AudioSynth, WrapCarriesTheTailToTheStart) {
    // The note on the last step rings 0.2 s past the end.
    auto render = [](bool wrap) {
        // The note holds step 1, from 0.25 to 0.5 s, and its release runs to 0.7 s. Wrapping folds
        // the part after 0.5 s onto 0 to 0.2 s, where the pattern itself has a rest.
        return Synth::Render(Parse(std::string(R"({"wrap": )") + (wrap ? "true" : "false") +
                                   R"(, "sequence": {"tempo": 120, "stepsPerBeat": 2, "tracks": [
            {"instrument": {"envelope": {"attack": 0.002, "release": 0.2}}, "notes": ". x"}]}})"));
    };
    Pcm wrapped = render(true), cut = render(false);
    EXPECT_EQ(wrapped.frames(), cut.frames());
    EXPECT_EQ(Peak(Channel(cut, 0, 0, 0.1)), 0.0f);
    EXPECT_GT(Peak(Channel(wrapped, 0, 0, 0.1)), 0.1f);
}

TEST(AudioSynth, HeldVoiceLoopsWithoutASeam) {
    // 2 s of a filtered square at 55 Hz: whole cycles, so the end runs straight into the start
    // (the low edge that ends each cycle into the high edge that starts the next).
    Pcm pcm = Synth::Render(Parse(std::string(R"({"duration": 2, "wrap": true, "voices": [{"wave": "square", "frequency": 55, "lowPass": 800, )") +
                                  SUSTAINED + "}]}"));
    // The clip's own largest jump between neighbours is the yardstick, so the seam may be as steep
    // as the waveform but no steeper. 55 Hz for 2 s is 110 whole cycles.
    float largestStep = 0;
    for (size_t i = 1; i < pcm.samples.size(); ++i) largestStep = std::max(largestStep, std::abs(pcm.samples[i] - pcm.samples[i - 1]));
    EXPECT_LE(std::abs(pcm.samples.front() - pcm.samples.back()), largestStep);
}

TEST(AudioSynth, CodeMadeDescriptorsAreClampedNotTrusted) {
    SoundDescriptor sound;
    sound.duration = 0.5f;
    SynthVoice voice;
    voice.frequency = -5;
    voice.volume = std::nanf("");
    voice.envelope.sustain = 7;
    voice.lowPass = 1e9f;
    sound.voices.push_back(voice);
    // push_back copied the voice, so the first entry keeps its NaN volume. The second has a usable
    // volume, so the result has something to be heard in spite of the other bad fields.
    voice.volume = 1;
    sound.voices.push_back(voice);
    Pcm pcm = Synth::Render(sound);
    EXPECT_EQ(pcm.frames(), RATE / 2);
    EXPECT_TRUE(std::all_of(pcm.samples.begin(), pcm.samples.end(), [](float s) { return std::isfinite(s) && std::abs(s) <= 1; }));
    EXPECT_GT(Peak(pcm.samples), 0.0f);

    SoundDescriptor endless;
    endless.duration = 1e9f;
    EXPECT_EQ(Synth::Render(endless).frames(), int64_t(SoundDescriptor::MAX_SECONDS) * RATE);
    // NaN fails ordered comparisons, so a plain clamp would let it through; it has to come out as
    // zero frames.
    endless.duration = std::nanf("");
    EXPECT_EQ(Synth::Render(endless).frames(), 0);
}

TEST(AudioNotes, NamesGiveEqualTemperedPitches) {
    // C#4 and Db4 are one pitch, and B#3 is the same as C4: the octave number belongs to the
    // letter, before the sharp is applied.
    struct Case {
        const char* name;
        float hz;
    } cases[] = {{"A4", 440}, {"A5", 880}, {"A0", 27.5f}, {"C4", 261.63f}, {"C#4", 277.18f},
                 {"Db4", 277.18f}, {"Bb3", 233.08f}, {"B#3", 261.63f}, {"G9", 12543.85f}};
    for (const Case& c : cases) {
        std::optional<float> hz = NoteFrequency(c.name);
        ASSERT_TRUE(hz.has_value()) << c.name;
        // The tolerance is 0.01 % of the pitch, 0.044 Hz at A4, while a semitone is about 6 %.
        EXPECT_NEAR(*hz, c.hz, 0.01f * c.hz / 100) << c.name;
    }
    for (const char* bad : {"H4", "A", "A#", "a4", "A10", "C-1", "C#b4", ""}) EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

TEST(AudioNotes, PatternHoldsRestsAndBars) {
    NotePattern pattern;
    std::string error;
    ASSERT_TRUE(ParseNotePattern("C4 - - . x | E4\n-", pattern, error)) << error;
    // The bar line and the newline take no step, and a hold carries on across the newline: C4
    // fills steps 0 to 2, the rest is 3, x is 4, and E4 fills 5 and 6.
    EXPECT_EQ(pattern.steps, 7);
    ASSERT_EQ(pattern.notes.size(), 3u);
    EXPECT_EQ(pattern.notes[0].step, 0);
    EXPECT_EQ(pattern.notes[0].length, 3);
    EXPECT_EQ(pattern.notes[1].step, 4);
    EXPECT_EQ(pattern.notes[1].frequency, 0.0f) << "x: the instrument's own pitch";
    EXPECT_EQ(pattern.notes[2].step, 5);
    EXPECT_EQ(pattern.notes[2].length, 2);

    // A hold needs a note or another hold directly before it, so it is refused at the start and
    // after a rest.
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"- C4", "'-' at step 0 holds no note"},
        {"C4 . -", "'-' at step 2 holds no note"},
        {"C4 Q4", "'Q4' at step 1 is not a note"},
        {" | ", "no steps"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseNotePattern(c.text, pattern, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

// Sound files in a scratch resource folder of their own.
class AudioClipFile : public EngineTest {
protected:
    AudioClipFile() {
        // The process id keeps runs at the same time out of each other's folder.
        _root = std::filesystem::temp_directory_path() / ("xenoscan-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root / "Audio");
        Resources::SetRoot(_root.string());
    }
    ~AudioClipFile() override {
        // Resources is shared by the tests, so loaded clips are dropped before their files go.
        Resources::UnloadAll();
        std::filesystem::remove_all(_root);
    }
    void Write(const std::string& name, const std::string& json) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(_root / "Audio" / (name + ".json")) << json;
    }
    std::filesystem::path _root;
};

TEST_F(AudioClipFile, LoadsAsARenderedAsset) {
    Write("Beep", R"({"type": "AudioClip", "duration": 0.3, "voices": [{"wave": "triangle", "frequency": 880}]})");
    AudioClip* clip = Resources::Load<AudioClip>("Audio/Beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frameCount(), int64_t(0.3 * RATE + 0.5));
    EXPECT_NEAR(clip->length(), 0.3f, 1e-4f);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GT(Rms(clip->samples()), 0.05);
    EXPECT_EQ(clip->descriptor().voices.at(0).wave, Waveform::Triangle);
}

TEST_F(AudioClipFile, BadFieldIsALoggedErrorAndNoClip) {
    // The fragments start with the path of the bad field, counting array items from 0. A sequence
    // gets its length from its steps, so a duration beside it is refused.
    struct Case {
        const char* body;
        const char* fragment;
    } cases[] = {
        {R"("duration": "long", "voices": [{}])", "$.duration: expected a number"},
        {R"("duration": -1, "voices": [{}])", "$.duration: expected seconds"},
        {R"("duration": 1, "voices": {})", "$.voices: expected an array"},
        {R"("duration": 1)", "$.voices: expected \"voices\" (or a \"sequence\")"},
        {R"("duration": 1, "voices": [{"wave": "sinus"}])", "$.voices[0].wave: unknown waveform 'sinus'"},
        {R"("duration": 1, "voices": [{}, {"frequency": 0}])", "$.voices[1].frequency: expected a frequency"},
        {R"("duration": 1, "voices": [{"envelope": {"sustain": 2}}])", "$.voices[0].envelope.sustain: expected a level"},
        {R"("duration": 1, "voices": [{"vibrato": {"depth": "wide"}}])", "$.voices[0].vibrato.depth: expected a number"},
        {R"("sequence": {"tracks": []})", "$.sequence.tracks: expected at least one track"},
        {R"("sequence": {"tracks": [{"notes": "C4 H4"}]})", "$.sequence.tracks[0].notes: 'H4' at step 1 is not a note"},
        {R"("sequence": {"tempo": 0, "tracks": [{"notes": "C4"}]})", "$.sequence.tempo: expected beats per minute"},
        {R"("duration": 2, "sequence": {"tracks": [{"notes": "C4"}]})", "$.duration: expected no duration beside a sequence"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "Bad" + std::to_string(n++);
        Write(name, std::string(R"({"type": "AudioClip", )") + c.body + "}");
        LogCapture log;
        EXPECT_EQ(Resources::Load<AudioClip>("Audio/" + name), nullptr) << c.body;
        // Stops the test if no error was logged, since the lines below read Lines()[0].
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.body;
        EXPECT_NE(log.Lines()[0].text.find(c.fragment), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(name + ".json"), std::string::npos) << "names the file";
    }
}

// The game's own sounds, from the project's resource folder.
class AudioGameSounds : public EngineTest {
protected:
    AudioGameSounds() { Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources"); }
    ~AudioGameSounds() override { Resources::UnloadAll(); }
};

TEST_F(AudioGameSounds, LoadAudiblyAndLoopsAreSeamless) {
    struct Sound {
        const char* path;
        float minSeconds, maxSeconds;
    } sounds[] = {
        {"Audio/Zap", 1.4f, 1.6f},      {"Audio/Click", 0.02f, 0.15f},   {"Audio/Coin", 0.2f, 1},
        {"Audio/Win", 1, 4},            {"Audio/Lose", 1, 4},            {"Audio/ScannerOn", 0.3f, 1.5f},
        {"Audio/AlienDie", 0.3f, 1.5f}, {"Audio/HumanDie", 0.3f, 1.5f},  {"Audio/Swap", 0.05f, 0.5f},
        {"Audio/Door", 0.3f, 1.5f},     {"Audio/Jammer", 0.5f, 3},       {"Audio/Talk", 0.03f, 0.2f},
        {"Audio/Music1", 5, 30},        {"Audio/Music2", 5, 30},         {"Audio/Music3", 5, 30},
    };
    for (const Sound& s : sounds) {
        SCOPED_TRACE(s.path);
        LogCapture log;
        AudioClip* clip = Resources::Load<AudioClip>(s.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(log.Lines().size(), 0u);
        EXPECT_GE(clip->length(), s.minSeconds);
        EXPECT_LE(clip->length(), s.maxSeconds);
        EXPECT_LE(Peak(clip->samples()), Synth::PEAK + 1e-6f);
        EXPECT_GT(Rms(clip->samples()), 0.05);
        SoundDescriptor reread;
        std::optional<std::string> error = FromJson(ToJson(clip->descriptor()), reread);
        EXPECT_FALSE(error.has_value()) << "written descriptors read back: " << *error;
        if (!clip->descriptor().wrap) continue;
        const std::vector<float>& v = clip->samples();
        const size_t ch = size_t(clip->channels());
        float largestStep = 0;
        for (size_t i = ch; i < v.size(); ++i) largestStep = std::max(largestStep, std::abs(v[i] - v[i - ch]));
        // v[v.size() - ch + c] is channel c in the last frame: with 8 stereo samples, v[0] is
        // compared with v[6] and v[1] with v[7]. The limit is the largest step found in either
        // channel.
        for (size_t c = 0; c < ch; ++c) EXPECT_LE(std::abs(v[c] - v[v.size() - ch + c]), largestStep) << "loop seam";
    }
}

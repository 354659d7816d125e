/*
 * Moves a sound's description in and out of an Archive and works out how long it lasts. Each
 * Serialize handles its fields first and then, only when reading, checks their ranges, so checks
 * that combine fields see values already read. Note text is kept as text: it is parsed here to
 * validate it and count its steps, and the parsed notes are dropped.
 */
#include "engine/audio/SoundDescriptor.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NotePattern.h"

namespace engine {
namespace {
// The messages passed to Check spell these limits out, so a changed limit needs its message
// changed too.
constexpr float MAX_FREQUENCY = 22050;  // Nyquist at 44.1 kHz
constexpr float MAX_ENVELOPE_SECONDS = 30;
constexpr float MAX_VIBRATO_RATE = 50;
constexpr float MAX_VIBRATO_DEPTH = 12;
constexpr float MAX_GAIN = 4;
constexpr float MAX_TEMPO = 600;
constexpr int MAX_STEPS_PER_BEAT = 16;

struct WaveName {
    Waveform wave;
    const char* name;
};
// Read and Write both search this table, so one entry per waveform keeps the two directions in
// agreement.
constexpr WaveName WAVE_NAMES[] = {
    {Waveform::Sine, "sine"}, {Waveform::Square, "square"}, {Waveform::Saw, "saw"},
    {Waveform::Triangle, "triangle"}, {Waveform::Noise, "noise"},
};

// Reading only: fails with the path of `key` unless `ok`.
void Check(Archive& a, const char* key, bool ok, const char* what) {
    if (ok) return;
    // The key is part of the path only while this failure is reported.
    Archive::PathScope scope(a, key);
    a.Expect(false, what);
}

// Both ends count as inside; NaN and the infinities do not.
bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
}  // namespace

// The match is exact, so "Sine" with a capital is unknown.
void Serializer<Waveform>::Read(Archive& a, const Json& j, Waveform& wave) {
    a.Expect(j.is_string(), "a waveform name (sine, square, saw, triangle, noise)");
    std::string name = j.get<std::string>();
    for (const WaveName& w : WAVE_NAMES)
        if (name == w.name) {
            wave = w.wave;
            return;
        }
    a.Fail("unknown waveform '" + name + "' (sine, square, saw, triangle, noise)");
}

void Serializer<Waveform>::Write(Archive&, Json& j, Waveform wave) {
    for (const WaveName& w : WAVE_NAMES)
        if (w.wave == wave) j = w.name;
}

void Envelope::Serialize(Archive& a) {
    a.Field("attack", attack);
    a.Field("decay", decay);
    a.Field("sustain", sustain);
    a.Field("release", release);
    // Writing stops here, so values set in code are written without a range check.
    if (!a.IsReading()) return;
    Check(a, "attack", InRange(attack, 0, MAX_ENVELOPE_SECONDS), "seconds, 0..30");
    Check(a, "decay", InRange(decay, 0, MAX_ENVELOPE_SECONDS), "seconds, 0..30");
    Check(a, "sustain", InRange(sustain, 0, 1), "a level, 0..1");
    Check(a, "release", InRange(release, 0, MAX_ENVELOPE_SECONDS), "seconds, 0..30");
}

void Vibrato::Serialize(Archive& a) {
    a.Field("rate", rate);
    a.Field("depth", depth);
    if (!a.IsReading()) return;
    Check(a, "rate", InRange(rate, 0, MAX_VIBRATO_RATE), "wobbles per second, 0..50");
    Check(a, "depth", InRange(depth, 0, MAX_VIBRATO_DEPTH), "semitones, 0..12");
}

void SynthVoice::Serialize(Archive& a) {
    a.Field("wave", wave);
    a.Field("frequency", frequency);
    a.Field("frequencyEnd", frequencyEnd);
    a.Field("duty", duty);
    a.Field("volume", volume);
    a.Field("pan", pan);
    a.Field("lowPass", lowPass);
    a.Field("start", start);
    a.Field("length", length);
    a.Field("envelope", envelope);
    a.Field("vibrato", vibrato);
    if (!a.IsReading()) return;
    Check(a, "frequency", InRange(frequency, 1, MAX_FREQUENCY), "a frequency, 1..22050 Hz");
    // 0 lies outside the range but means no sweep, so it is let through separately; lowPass does
    // the same for no filter.
    Check(a, "frequencyEnd", frequencyEnd == 0 || InRange(frequencyEnd, 1, MAX_FREQUENCY),
          "a frequency, 1..22050 Hz (or 0: no sweep)");
    Check(a, "duty", InRange(duty, 0.01f, 0.99f), "a fraction of the period, 0.01..0.99");
    Check(a, "volume", InRange(volume, 0, MAX_GAIN), "a gain, 0..4");
    Check(a, "pan", InRange(pan, -1, 1), "a pan, -1 (left) .. 1 (right)");
    Check(a, "lowPass", lowPass == 0 || InRange(lowPass, 1, MAX_FREQUENCY), "a cutoff, 1..22050 Hz (or 0: off)");
    Check(a, "start", InRange(start, 0, SoundDescriptor::MAX_SECONDS), "seconds, 0..60");
    // Every finite negative length has the same meaning, so there is no lower bound.
    Check(a, "length", std::isfinite(length) && length <= SoundDescriptor::MAX_SECONDS,
          "seconds, up to 60 (negative: until the clip ends)");
}

void SynthTrack::Serialize(Archive& a) {
    a.Field("instrument", instrument);
    a.Field("notes", notes);
    if (!a.IsReading()) return;
    // Parsed only to find errors at load time; Steps and the synthesiser parse the text again.
    NotePattern pattern;
    std::string error;
    if (!ParseNotePattern(notes, pattern, error)) {
        Archive::PathScope scope(a, "notes");
        a.Fail(error);
    }
}

// 120 beats per minute with 4 steps per beat gives 60 / 480 = 0.125 seconds. A tempo or step count
// that is not positive gives 0 instead of a division by zero.
float Sequence::StepSeconds() const {
    return tempo > 0 && stepsPerBeat > 0 ? 60.0f / (tempo * float(stepsPerBeat)) : 0.0f;
}

// Tracks of 16 and 6 steps give 16. One pattern serves all tracks because the parser resets it on
// each call.
int Sequence::Steps() const {
    int steps = 0;
    NotePattern pattern;
    std::string error;
    for (const SynthTrack& track : tracks)
        if (ParseNotePattern(track.notes, pattern, error)) steps = std::max(steps, pattern.steps);
    return steps;
}

void Sequence::Serialize(Archive& a) {
    a.Field("tempo", tempo);
    a.Field("stepsPerBeat", stepsPerBeat);
    a.Field("tracks", tracks);
    if (!a.IsReading()) return;
    Check(a, "tempo", InRange(tempo, 1, MAX_TEMPO), "beats per minute, 1..600");
    Check(a, "stepsPerBeat", stepsPerBeat >= 1 && stepsPerBeat <= MAX_STEPS_PER_BEAT, "grid steps per beat, 1..16");
    Check(a, "tracks", !tracks.empty(), "at least one track");
    // Comes after the tempo and step fields are read because StepSeconds uses both. At 0.125
    // seconds per step, 480 steps just fit.
    Check(a, "tracks", float(Steps()) * StepSeconds() <= SoundDescriptor::MAX_SECONDS,
          "tracks lasting 60 seconds at most at this tempo");
}

// A duration that is not finite becomes 0, not the maximum; other values are held to 0..60.
float SoundDescriptor::Duration() const {
    float seconds = hasSequence ? float(sequence.Steps()) * sequence.StepSeconds() : duration;
    return std::isfinite(seconds) ? std::clamp(seconds, 0.0f, MAX_SECONDS) : 0.0f;
}

void SoundDescriptor::Serialize(Archive& a) {
    // A sequence sets the duration, so it is written with one or the other, never both.
    bool hasDuration = (a.IsReading() || !hasSequence) && a.Field("duration", duration);
    a.Field("volume", volume);
    a.Field("wrap", wrap);
    a.Field("voices", voices);
    if (a.IsReading()) {
        // When reading, the flag comes from the field itself; when writing, the flag decides
        // whether the field appears.
        hasSequence = a.Field("sequence", sequence);
    } else if (hasSequence) {
        a.Field("sequence", sequence);
    }
    if (!a.IsReading()) return;
    Check(a, "volume", InRange(volume, 0, MAX_GAIN), "a gain, 0..4");
    if (hasSequence) {
        Check(a, "duration", !hasDuration, "no duration beside a sequence (its length sets the duration)");
        // A sequence is enough on its own, so an empty voice list is accepted here. Voices given
        // beside it are still rendered.
        return;
    }
    Check(a, "voices", !voices.empty(), "\"voices\" (or a \"sequence\"): a sound needs something to play");
    Check(a, "duration", InRange(duration, 0.001f, MAX_SECONDS), "seconds, 0.001..60");
}

}  // namespace engine

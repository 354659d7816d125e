#pragma once
// What the synthesiser makes a sound from: layered voices for effects and a sequence of notes
// on a tempo grid for music. It is the body of an AudioClip file ("Audio/Zap.json"); reading
// checks every value, so a bad one is a content error that names its JSON path.
#include <string>
#include <vector>

#include "engine/serial/Archive.h"

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// Waveforms are written by name: "sine", "square", "saw", "triangle", "noise".
template <>
struct Serializer<Waveform> {
    static void Read(Archive& a, const Json& j, Waveform& wave);
    static void Write(Archive& a, Json& j, Waveform wave);
};

struct Envelope {
    float attack = 0.005f;  // seconds from silence to full level
    float decay = 0;        // seconds from full level down to the sustain level
    float sustain = 1;      // level held while the note is on, 0..1
    float release = 0.05f;  // seconds from the level at note-off down to silence
    void Serialize(Archive& a);
};

struct Vibrato {
    float rate = 0;   // wobbles per second
    float depth = 0;  // semitones either side of the pitch
    void Serialize(Archive& a);
};

// One oscillator through its envelope and filter. As a sequence's instrument, each note sets
// its pitch and a sweep keeps the ratio frequencyEnd / frequency.
struct SynthVoice {
    Waveform wave = Waveform::Sine;
    float frequency = 440;   // Hz; for noise, how often a new random value is drawn
    float frequencyEnd = 0;  // Hz reached when the voice falls silent (exponential sweep); 0 = none
    float duty = 0.5f;       // square: the part of each period spent high
    float volume = 1;
    float pan = 0;      // -1 left .. 1 right; any voice off centre makes the clip stereo
    float lowPass = 0;  // cutoff in Hz, 12 dB per octave; 0 = off
    float start = 0;    // seconds into the clip (voices of an effect)
    float length = -1;  // seconds held before the release; < 0: so the release ends with the clip
    Envelope envelope;
    Vibrato vibrato;
    void Serialize(Archive& a);
};

struct SynthTrack {
    SynthVoice instrument;
    std::string notes;  // one token per grid step, see NotePattern.h
    void Serialize(Archive& a);
};

struct Sequence {
    float tempo = 120;     // beats per minute
    int stepsPerBeat = 4;  // grid steps per beat
    std::vector<SynthTrack> tracks;  // a shorter track repeats over the longest one

    float StepSeconds() const;
    // Grid steps of the longest track (tracks whose notes do not parse count as empty).
    int Steps() const;
    void Serialize(Archive& a);
};

struct SoundDescriptor {
    static constexpr float MAX_SECONDS = 60;

    float duration = 0;  // seconds; a sequence's length replaces it
    float volume = 1;    // master gain, before the peak limiter
    // For loops: what rings past the end continues at the start, and a voice held through
    // the whole clip starts as if it had played once, so whole cycles of its pitch and
    // vibrato in the duration make a seamless loop.
    bool wrap = false;
    std::vector<SynthVoice> voices;
    Sequence sequence;
    bool hasSequence = false;

    float Duration() const;
    void Serialize(Archive& a);
};

}  // namespace engine

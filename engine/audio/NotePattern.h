#pragma once
// A sequence track's notes as text, one token per grid step, separated by spaces:
//   "C4", "F#3", "Bb5"  a note starts (scientific pitch: "A4" is 440 Hz)
//   "x"                 a note starts at the instrument's own pitch (drums)
//   "-"                 the note before is held one more step
//   "."                 rest
// "|" may mark bars and counts as no step.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct NoteEvent {
    int step = 0;         // grid step it starts on
    int length = 1;       // grid steps it is held
    float frequency = 0;  // Hz; 0 = the instrument's own pitch
};

struct NotePattern {
    std::vector<NoteEvent> notes;
    int steps = 0;  // grid steps it spans, rests included
};

// The frequency of a note name ("A4" = 440 Hz), or nothing when the text is not one.
std::optional<float> NoteFrequency(std::string_view name);

// False on a bad token; `error` then names it and its step.
bool ParseNotePattern(std::string_view text, NotePattern& out, std::string& error);

}  // namespace engine

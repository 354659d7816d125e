/*
 * Turns a track's text into notes placed on a step grid. ParseNotePattern walks the tokens from
 * left to right, and out.steps is both the count so far and the step the next note starts on.
 * Tokens that are not marks go to NoteFrequency. Neither function keeps anything between calls.
 */
#include "engine/audio/NotePattern.h"

#include <cmath>

#include <fmt/format.h>

namespace engine {
namespace {
constexpr int MIN_OCTAVE = 0;
constexpr int MAX_OCTAVE = 9;
constexpr std::string_view WHITESPACE = " \t\r\n";

// Semitones of the natural notes above C.
int NaturalSemitone(char letter) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
    }
}
}  // namespace

// Cb4 is semitone -1 of octave 4, so midi 59, the same pitch as B3.
std::optional<float> NoteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    int semitone = NaturalSemitone(name[0]);
    if (semitone < 0) return std::nullopt;
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // The length test must come first: for "C#" both i and the size are 2, so name[2] is not read.
    if (i + 1 != name.size() || name[i] < '0' + MIN_OCTAVE || name[i] > '0' + MAX_OCTAVE) return std::nullopt;
    int octave = name[i] - '0';
    // F#3 gives 12 * 4 + 6 = 54, which is 15 semitones below A4, or about 185 Hz.
    int midi = 12 * (octave + 1) + semitone;  // C4 = 60, A4 = 69
    return float(440.0 * std::exp2((midi - 69) / 12.0));
}

bool ParseNotePattern(std::string_view text, NotePattern& out, std::string& error) {
    out = NotePattern{};
    size_t pos = 0;
    while (pos < text.size()) {
        if (WHITESPACE.find(text[pos]) != std::string_view::npos) {
            ++pos;
            continue;
        }
        size_t end = text.find_first_of(WHITESPACE, pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view token = text.substr(pos, end - pos);
        pos = end;
        if (token == "|") continue;
        if (token == ".") {
            ++out.steps;
            continue;
        }
        if (token == "-") {
            // The last note must end exactly at this step. After "C4 - ." it ends at step 2 while
            // steps is 3, so another '-' fails.
            if (out.notes.empty() || out.notes.back().step + out.notes.back().length != out.steps) {
                error = fmt::format("'-' at step {} holds no note (it must follow a note or another '-')", out.steps);
                return false;
            }
            ++out.notes.back().length;
            ++out.steps;
            continue;
        }
        NoteEvent note{out.steps, 1, 0};
        if (token != "x") {
            std::optional<float> frequency = NoteFrequency(token);
            if (!frequency) {
                error = fmt::format("'{}' at step {} is not a note (C4, F#3, Bb5, x, - or .)", token, out.steps);
                return false;
            }
            note.frequency = *frequency;
        }
        out.notes.push_back(note);
        ++out.steps;
    }
    // Success therefore means at least one step, which RenderSequence needs to move its repeat
    // loop forward.
    if (out.steps == 0) {
        error = "no steps (one token per step: a note, x, - or .)";
        return false;
    }
    return true;
}

}  // namespace engine

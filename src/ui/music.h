// The small music notation of the award tune, turned into a list of notes.
#pragma once

#include <string_view>
#include <vector>

struct Note {
    int hertz = 0;             // 0 for a rest
    double soundSeconds = 0;   // how long the note sounds
    double silentSeconds = 0;  // the gap after it (articulation)
    bool operator==(const Note&) const = default;
};

struct MusicScore {
    std::vector<Note> notes;
    bool background = false;  // "MB" was seen: play on while the program goes on
};

// Notes A-G with optional length and dot, T tempo, O octave, > and <, MN, MB.
// Characters the notation does not know are skipped.
MusicScore parseMusic(std::string_view music);

// The equal-temperament pitch of semitone 0-11 (C to B) in octave 0-6.
int notePitch(int octave, int semitone);

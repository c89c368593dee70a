// The music notation of the award tune: notes with lengths and dots, tempo,
// octaves, articulation and background play, turned into timed notes.
#include "music.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace {

constexpr int kDefaultTempo = 120;
constexpr int kDefaultOctave = 4;
constexpr int kDefaultLength = 4;  // a quarter note
constexpr int kLowestOctave = 0, kHighestOctave = 6;
constexpr int kSlowestTempo = 32, kFastestTempo = 255;
constexpr int kShortestLength = 64;

// Sounding part of each note's length.
constexpr double kNormal = 7.0 / 8.0, kLegato = 1.0, kStaccato = 3.0 / 4.0;

// Semitones of C D E F G A B from C.
constexpr int kNoteSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

// The semitones C to B of the top octave (6), in Hz.
constexpr double kTopOctave[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool done() const { return pos_ >= text_.size(); }
    char peek() const {
        return done() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_])));
    }
    char take() {
        char c = peek();
        ++pos_;
        return c;
    }
    // A decimal number at the current position, if there is one.
    std::optional<int> number() {
        if (!std::isdigit(static_cast<unsigned char>(peek()))) return std::nullopt;
        long value = 0;
        while (std::isdigit(static_cast<unsigned char>(peek()))) value = std::min(value * 10 + (take() - '0'), 100000L);
        return static_cast<int>(value);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

struct PlayState {
    int tempo = kDefaultTempo;
    int octave = kDefaultOctave;
    int defaultLength = kDefaultLength;
    double articulation = kNormal;
};

// A note's length in seconds: a quarter lasts 60 / tempo, length n lasts
// 4 / n quarters, each dot adds half again.
double lengthSeconds(const PlayState& state, Reader& in) {
    int length = state.defaultLength;
    if (auto n = in.number(); n && *n >= 1 && *n <= kShortestLength) length = *n;
    double seconds = 60.0 / state.tempo * 4.0 / length;
    while (in.peek() == '.') {
        in.take();
        seconds *= 1.5;
    }
    return seconds;
}

}  // namespace

int notePitch(int octave, int semitone) {
    octave = std::clamp(octave, kLowestOctave, kHighestOctave);
    semitone = std::clamp(semitone, 0, 11);
    return static_cast<int>(std::lround(kTopOctave[semitone] / std::ldexp(1.0, kHighestOctave - octave)));
}

MusicScore parseMusic(std::string_view music) {
    MusicScore score;
    PlayState state;
    Reader in(music);
    while (!in.done()) {
        char c = in.take();
        if (c >= 'A' && c <= 'G') {
            // Sharps and flats may carry a note across an octave boundary.
            int absolute = state.octave * 12 + kNoteSemitone[c - 'A'];
            if (in.peek() == '#' || in.peek() == '+') {
                in.take();
                ++absolute;
            } else if (in.peek() == '-') {
                in.take();
                --absolute;
            }
            absolute = std::clamp(absolute, kLowestOctave * 12, kHighestOctave * 12 + 11);
            double seconds = lengthSeconds(state, in);
            double sounding = seconds * state.articulation;
            score.notes.push_back({notePitch(absolute / 12, absolute % 12), sounding, seconds - sounding});
        } else if (c == 'P') {
            score.notes.push_back({0, 0, lengthSeconds(state, in)});
        } else if (c == 'T') {
            if (auto n = in.number()) state.tempo = std::clamp(*n, kSlowestTempo, kFastestTempo);
        } else if (c == 'O') {
            if (auto n = in.number()) state.octave = std::clamp(*n, kLowestOctave, kHighestOctave);
        } else if (c == 'L') {
            if (auto n = in.number(); n && *n >= 1 && *n <= kShortestLength) state.defaultLength = *n;
        } else if (c == '>') {
            state.octave = std::min(state.octave + 1, kHighestOctave);
        } else if (c == '<') {
            state.octave = std::max(state.octave - 1, kLowestOctave);
        } else if (c == 'M') {
            switch (in.peek()) {
                case 'N':
                    state.articulation = kNormal;
                    break;
                case 'L':
                    state.articulation = kLegato;
                    break;
                case 'S':
                    state.articulation = kStaccato;
                    break;
                case 'B':
                    score.background = true;
                    break;
                case 'F':
                    score.background = false;
                    break;
                default:
                    continue;  // a lone M: the next character is read afresh
            }
            in.take();
        }
        // Anything else (spaces, unknown letters) is skipped.
    }
    return score;
}

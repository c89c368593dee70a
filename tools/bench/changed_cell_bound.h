// What a recorded terminal output costs against what it had to cost: the
// output is replayed through the test terminal frame by frame (a frame is a
// run of chunks that arrive close together), and each frame's changed cells are
// priced at the least any writer must send for them: each changed glyph, a
// cursor jump where a changed cell does not follow the last one written, and
// a colour change where its colours differ from the last written (a blank
// needs only its background).
#pragma once

#include <vector>

#include "output_record.h"

struct OutputFigures {
    double seconds = 0;  // the span measured
    long bytes = 0;      // sent in the frames that ended within it
    long bound = 0;      // the least those frames' changes needed
    long frames = 0;
};

OutputFigures measureOutput(const std::vector<OutputChunk>& chunks, int rows, int columns, double from, double to);

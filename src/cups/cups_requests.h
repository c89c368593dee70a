// The requests the CUPS port's lines put to the scheduler: each asks once on
// the line's connection (nullptr when the scheduler could not be reached)
// and notes in its answer what came back, read as printer states.
#pragma once

#include <cups/cups.h>

#include <string>

#include "cups_state.h"
#include "rendered_text.h"

// What a request came back with; code 0 when it was answered. Written on a
// line's thread, read once the line has finished it.
struct Answer {
    int code = 0;
    std::string why;
    std::string inFull;  // the failure as a sentence, when the words leave out what matters
    void fail(int failure, const char* words, std::string sentence = {}) {
        code = failure;
        why = words;
        inFull = std::move(sentence);
    }
};

struct Found : Answer {
    std::string name, uri;
    bool rendered = false;
    JobOptions options;  // the destination's own
    PrinterReport printer;
};

struct Look : Answer {
    PrinterReport printer;
    JobReport job;
};

// The destination libcups chooses, and its queue's state.
void findDestination(http_t* http, Found& found);
// The printer's state and, unless `jobId` is 0, that job's.
void lookAt(http_t* http, const std::string& uri, int jobId, Look& look);
// An operation on the job whose answer matters only as far as it was sent.
void tellJob(http_t* http, ipp_op_t op, const std::string& uri, int jobId, Answer& answer);

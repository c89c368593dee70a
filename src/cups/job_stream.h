// The run's job as its line's tasks make it: created with its document
// open, written buffer by buffer, finished. What they learn is shared with
// the port through the Stream.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "rendered_text.h"
#include "scheduler_line.h"

struct Stream {
    std::atomic<int> jobId{0};
    std::atomic<int> broken{0};  // the failure that ended it
    std::atomic<bool> finished{false};
};

// Creates the job on the destination `name` and opens its document, raw or
// as text for the queue to render.
SchedulerLine::Task createJobTask(std::shared_ptr<Stream> stream, std::string name, bool rendered, JobOptions options);
SchedulerLine::Task writeTask(std::shared_ptr<Stream> stream, std::string data);
SchedulerLine::Task finishTask(std::shared_ptr<Stream> stream, std::string name);
// Cancels the job once it is made, on a line of its own: the job's own
// connection is in the middle of its document.
SchedulerLine::Task cancelOnceMadeTask(std::shared_ptr<Stream> stream, std::string uri);

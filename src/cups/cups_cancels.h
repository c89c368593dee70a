// Cancels of the program's own jobs. Each goes on a line of its own and is
// kept until the scheduler has answered it: a program that ends at once must
// not leave a job it cancelled to print after all, and a cancel nobody
// answered is not said to be done.
#pragma once

#include <memory>
#include <string>
#include <vector>

class JobCancels {
public:
    JobCancels();
    ~JobCancels();
    JobCancels(const JobCancels&) = delete;
    JobCancels& operator=(const JobCancels&) = delete;

    // Sends the cancel of job `jobId` of the printer at `uri`.
    void send(const std::string& uri, int jobId);
    // Waits for each cancel until `seconds` after it was sent, then forgets
    // them all; the jobs whose cancel went unanswered or was refused.
    std::vector<int> unconfirmed(double seconds);

private:
    struct Sent;
    std::vector<std::unique_ptr<Sent>> sent_;
};

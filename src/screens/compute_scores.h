// The Compute Scores screen: one pupil after another, each scored on five
// events and judged against the award total.
#pragma once

#include "program.h"

// The steps of one pupil; Finished once all seven are done.
enum class ComputeEvent { Gender = 1, Age, SitUps, PushUps, LongJump, PullUps, ShuttleRun, Finished };

// Runs the screen until Esc. The caller clears the screen afterwards.
void runComputeScores(Program& program);

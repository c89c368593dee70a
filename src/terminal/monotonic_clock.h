// The terminal's clock: seconds from CLOCK_MONOTONIC, which never jumps with
// the wall clock.
#pragma once

double monotonicSeconds();

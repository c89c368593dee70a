// A new program file that takes over the settings and tables an older one
// kept: a rebuild of the build copy and an install over an installed copy
// both make one, so that what was saved is never put back to the delivered
// records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// `fresh` (a whole program file as built) with the settings and tables of
// `old`. With `base`, the program file `old` was made from, only what `old`
// changed since `base` is carried and everything else is `fresh`'s, so that
// a changed delivered cell reaches a copy that never changed it; without
// one, all of `old`'s settings and tables are carried. Throws Failure(62)
// when a file holds no whole data tail.
std::string carriedProgramFile(std::string_view fresh, std::string_view old,
                               std::optional<std::string_view> base = std::nullopt);

// The one integer type of every count, number, index and line, and the
// limit that counts are checked against.
#pragma once

#include <cstdint>
#include <limits>

using count_t = std::int32_t;

// The largest count.  Every limit check compares against it, and the limit
// message names it: "limit of <count_limit> exceeded, too many <what>".
// Memory runs out long before a grammar gets near it; the checks keep a
// count from wrapping all the same.
inline constexpr int count_limit = std::numeric_limits<count_t>::max();

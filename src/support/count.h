// The one integer type of every count, number, index and line, and the
// limit that counts are checked against.
#pragma once

#include <cstdint>
#include <limits>

using count_t = std::int16_t;

// The largest count.  Every limit check compares against it, and the limit
// message names it: "limit of <count_limit> exceeded, too many <what>".
inline constexpr int count_limit = std::numeric_limits<count_t>::max();

// PLACEHOLDER: replaced by conflict resolution.
#include "conflicts/resolution.h"
ConflictResults resolve_conflicts(const Grammar &, LalrTables &) { return ConflictResults{}; }
int16_t count_shift_reduce(const Grammar &, const LalrTables &, const ConflictResults &, int) { return 0; }
int16_t count_reduce_reduce(const Grammar &, const LalrTables &, const ConflictResults &, int) { return 0; }

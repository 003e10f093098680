// The conflicts that precedence left: their counts, state by state in the
// listing and in total on standard error.
#include "conflicts/report.h"

#include <cstdio>

namespace {

// The totals are summed wider than count_t: a grammar can have more
// conflicts than a count_t holds (up to one per state and token), and a
// wrapped total would print a wrong or even no count.
struct ConflictTotals {
    long long shift_reduce = 0;
    long long reduce_reduce = 0;
};

// " 3 shift/reduce conflicts and 1 reduce/reduce conflict." and a line end.
void print_conflict_counts(FILE *out, long long shift_reduce, long long reduce_reduce) {
    if (shift_reduce == 1)
        std::fputs(" 1 shift/reduce conflict", out);
    else if (shift_reduce > 1)
        std::fprintf(out, " %lld shift/reduce conflicts", shift_reduce);
    if (shift_reduce > 0 && reduce_reduce > 0) std::fputs(" and", out);
    if (reduce_reduce == 1)
        std::fputs(" 1 reduce/reduce conflict", out);
    else if (reduce_reduce > 1)
        std::fprintf(out, " %lld reduce/reduce conflicts", reduce_reduce);
    std::fputs(".\n", out);
}

void print_conflict_total(const Grammar &grammar, const ConflictTotals &totals) {
    const char *file_name = grammar.source.file_name;
    std::fprintf(stderr, "%s contains", file_name ? file_name : "");
    print_conflict_counts(stderr, totals.shift_reduce, totals.reduce_reduce);
}

// Sums the two counts over the conflicted states; with a listing also
// writes each state's line to it.
ConflictTotals add_up_conflicts(const Grammar &grammar, const LalrTables &tables,
                                const ConflictResults &conflicts, FILE *listing) {
    ConflictTotals totals;
    const int states = static_cast<int>(conflicts.state_has_conflicts.size());
    for (int s = 0; s < states; ++s) {
        if (!conflicts.state_has_conflicts[s]) continue;
        const count_t shift_reduce = count_shift_reduce(grammar, tables, conflicts, s);
        const count_t reduce_reduce = count_reduce_reduce(tables, conflicts, s);
        totals.shift_reduce += shift_reduce;
        totals.reduce_reduce += reduce_reduce;
        if (listing) {
            std::fprintf(listing, "State %d contains", s);
            print_conflict_counts(listing, shift_reduce, reduce_reduce);
        }
    }
    return totals;
}

}  // namespace

void report_conflicts(const Grammar &grammar, const LalrTables &tables,
                      const ConflictResults &conflicts, FILE *listing) {
    if (!conflicts.conflicts_found) return;
    print_conflict_total(grammar, add_up_conflicts(grammar, tables, conflicts, listing));
}

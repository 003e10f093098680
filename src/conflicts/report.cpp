// The conflicts that precedence settled, line by line in the listing, and
// those it left: their counts, state by state in the listing and in total
// on standard error.
#include "conflicts/report.h"

#include <cstdio>
#include <vector>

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

const char *settled_text(SettledAs outcome) {
    switch (outcome) {
    case SettledAs::reduce: return "reduce";
    case SettledAs::shift: return "shift";
    default: return "an error";
    }
}

void write_settled_conflicts(const Grammar &grammar, const ResolvedActions &actions,
                             FILE *listing) {
    for (const SettledConflict &settled : actions.settled)
        std::fprintf(listing,
                     "Conflict in state %d between rule %d and token %s resolved as %s.\n",
                     settled.state, settled.rule, grammar.symbol_names[settled.token].c_str(),
                     settled_text(settled.outcome));
}

// Sums the two counts over the conflicted states; with a listing also
// writes each state's line to it.  The conflicts of one state are next to
// each other in the record.
ConflictTotals add_up_conflicts(const ResolvedActions &actions, FILE *listing) {
    ConflictTotals totals;
    const std::vector<Conflict> &conflicts = actions.conflicts;
    for (size_t first = 0, end = 0; first < conflicts.size(); first = end) {
        count_t shift_reduce = 0, reduce_reduce = 0;
        for (end = first; end < conflicts.size() && conflicts[end].state == conflicts[first].state;
             ++end) {
            shift_reduce += conflicts[end].shift_reduce();
            reduce_reduce += conflicts[end].reduce_reduce();
        }
        totals.shift_reduce += shift_reduce;
        totals.reduce_reduce += reduce_reduce;
        if (listing) {
            std::fprintf(listing, "State %d contains", conflicts[first].state);
            print_conflict_counts(listing, shift_reduce, reduce_reduce);
        }
    }
    return totals;
}

bool count_as_expected(const ExpectedConflicts &expected, long long count) {
    return !expected.given || expected.count == count;
}

bool totals_as_expected(const Grammar &grammar, const ConflictTotals &totals) {
    return count_as_expected(grammar.expected_shift_reduce, totals.shift_reduce) &&
           count_as_expected(grammar.expected_reduce_reduce, totals.reduce_reduce);
}

// Every conflict that remains is of a kind whose directive gives its
// number, and no directive gives another number.
bool totals_covered(const Grammar &grammar, const ConflictTotals &totals) {
    return (totals.shift_reduce == 0 || grammar.expected_shift_reduce.given) &&
           (totals.reduce_reduce == 0 || grammar.expected_reduce_reduce.given) &&
           totals_as_expected(grammar, totals);
}

// "\"<grammar file>\", line L: expected N shift/reduce conflicts" when the
// directive gives another number than `count`.
void report_unexpected_count(const Grammar &grammar, const ExpectedConflicts &expected,
                             long long count, const char *kind) {
    if (count_as_expected(expected, count)) return;
    const char *file_name = grammar.source.file_name;
    std::fprintf(stderr, "\"%s\", line %d: expected %d %s conflict%s\n", file_name ? file_name : "",
                 expected.line, expected.count, kind, expected.count == 1 ? "" : "s");
}

}  // namespace

void report_conflicts(const Grammar &grammar, const ResolvedActions &actions, FILE *listing) {
    if (listing) write_settled_conflicts(grammar, actions, listing);
    if (actions.conflicts.empty()) return;
    const ConflictTotals totals = add_up_conflicts(actions, listing);
    if (!totals_covered(grammar, totals)) print_conflict_total(grammar, totals);
}

bool check_expected_conflicts(const Grammar &grammar, const ResolvedActions &actions) {
    const ConflictTotals totals = add_up_conflicts(actions, nullptr);
    report_unexpected_count(grammar, grammar.expected_shift_reduce, totals.shift_reduce,
                            "shift/reduce");
    report_unexpected_count(grammar, grammar.expected_reduce_reduce, totals.reduce_reduce,
                            "reduce/reduce");
    return totals_as_expected(grammar, totals);
}

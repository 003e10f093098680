#include "conflicts/report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "support/bitset.h"

namespace {

// The totals are summed in an int, wider than count_t: a grammar can have
// more conflicts than a count_t holds, and a wrapped total would print a
// wrong or even no count.
struct ConflictTotals {
    int shift_reduce = 0;
    int reduce_reduce = 0;
};

// " 3 shift/reduce conflicts and 1 reduce/reduce conflict." and a line end.
void print_conflict_counts(FILE *out, int shift_reduce, int reduce_reduce) {
    if (shift_reduce == 1)
        std::fputs(" 1 shift/reduce conflict", out);
    else if (shift_reduce > 1)
        std::fprintf(out, " %d shift/reduce conflicts", shift_reduce);
    if (shift_reduce > 0 && reduce_reduce > 0) std::fputs(" and", out);
    if (reduce_reduce == 1)
        std::fputs(" 1 reduce/reduce conflict", out);
    else if (reduce_reduce > 1)
        std::fprintf(out, " %d reduce/reduce conflicts", reduce_reduce);
    std::fputs(".\n", out);
}

void print_conflict_total(const Grammar &grammar, const ConflictTotals &totals) {
    const char *file_name = grammar.source.file_name;
    std::fprintf(stderr, "%s contains", file_name ? file_name : "");
    print_conflict_counts(stderr, totals.shift_reduce, totals.reduce_reduce);
}

// Sums the two counts over the conflicted states; with `listing` also
// writes each state's line to it.
ConflictTotals add_up_conflicts(const Grammar &grammar, const LalrTables &tables,
                                const ConflictResults &conflicts, FILE *listing) {
    ConflictTotals totals;
    const int states = static_cast<int>(conflicts.state_has_conflicts.size());
    for (int s = 0; s < states; ++s) {
        if (!conflicts.state_has_conflicts[s]) continue;
        const count_t shift_reduce = count_shift_reduce(grammar, tables, conflicts, s);
        const count_t reduce_reduce = count_reduce_reduce(grammar, tables, conflicts, s);
        totals.shift_reduce += shift_reduce;
        totals.reduce_reduce += reduce_reduce;
        if (listing) {
            std::fprintf(listing, "State %d contains", s);
            print_conflict_counts(listing, shift_reduce, reduce_reduce);
        }
    }
    return totals;
}

// The readable form of the automaton, one state at a time.
class Listing {
public:
    Listing(const Grammar &grammar, const LalrTables &tables, const ConflictResults &conflicts,
            FILE *out)
        : grammar_(grammar), tables_(tables), conflicts_(conflicts), out_(out),
          words_(tables.token_set_words), shifted_(words_), errors_(words_), claimed_(words_) {}

    void print_token_types() {
        std::fputs("\n\ntoken types:\n", out_);
        std::fprintf(out_, " type %d is %s\n", -1, name(0));
        if (grammar_.translations_flag) {
            for (int u = 0; u <= grammar_.max_user_token; ++u) {
                const count_t t = grammar_.token_translation[u];
                if (t != 2) std::fprintf(out_, " type %d is %s\n", u, name(t));
            }
        } else {
            for (int t = 1; t < grammar_.token_count; ++t)
                std::fprintf(out_, " type %d is %s\n", t, name(t));
        }
    }

    void print_state(int s) {
        std::fprintf(out_, "\n\nstate %d\n\n", s);
        print_core(s);
        print_actions(s);
    }

private:
    const char *name(int symbol) const { return grammar_.symbol_names[symbol].c_str(); }
    const char *lhs_name(int rule) const { return name(grammar_.rule_lhs[rule]); }

    void print_core(int s) {
        const StateCore *core = tables_.state_cores[s];
        if (!core || core->kernel.empty()) return;
        const std::vector<count_t> &items = grammar_.rule_items;
        for (count_t item : core->kernel) {
            int end = item;
            while (items[end] > 0) ++end;
            const int rule = -items[end];
            std::fprintf(out_, "    %s  ->  ", lhs_name(rule));
            for (int i = grammar_.rule_rhs_start[rule]; i < item; ++i)
                std::fprintf(out_, "%s ", name(items[i]));
            std::fputc('.', out_);
            for (int i = item; items[i] > 0; ++i) std::fprintf(out_, " %s", name(items[i]));
            std::fprintf(out_, "   (%d)\n", rule);
        }
        std::fputc('\n', out_);
    }

    void print_actions(int s) {
        const ShiftRecord *shifts = tables_.state_shifts[s];
        const ReductionRecord *reductions = tables_.state_reductions[s];
        if (!shifts && !reductions) {
            std::fputs("    NO ACTIONS\n", out_);
            return;
        }
        const size_t gotos_from = print_shifts(shifts);
        print_errors(s);
        if (reductions && tables_.state_consistent[s])
            print_default(reductions->rules.front(), "\n\n");
        else if (reductions)
            print_reductions(s);
        if (shifts && gotos_from < shifts->shifts.size()) print_gotos(*shifts, gotos_from);
    }

    // Writes the token shifts and returns the index of the first
    // transition on a nonterminal (the record's length when there is none).
    size_t print_shifts(const ShiftRecord *shifts) {
        if (!shifts) return 0;
        size_t k = 0;
        for (; k < shifts->shifts.size(); ++k) {
            const count_t target = shifts->shifts[k];
            if (target == 0) continue;
            const count_t symbol = tables_.state_symbol[target];
            if (!grammar_.is_token(symbol)) break;
            std::fprintf(out_, "    %-4s\tshift  %d\n", name(symbol), target);
        }
        if (k > 0) std::fputc('\n', out_);
        return k;
    }

    void print_errors(int s) {
        const std::vector<count_t> &errors = conflicts_.state_errors[s];
        for (count_t t : errors)
            if (t != 0) std::fprintf(out_, "    %-4s\terror (nonassociative)\n", name(t));
        if (!errors.empty()) std::fputc('\n', out_);
    }

    void print_gotos(const ShiftRecord &shifts, size_t from) {
        for (size_t k = from; k < shifts.shifts.size(); ++k) {
            const count_t target = shifts.shifts[k];
            if (target != 0)
                std::fprintf(out_, "    %-4s\tgoto  %d\n", name(tables_.state_symbol[target]),
                             target);
        }
        std::fputc('\n', out_);
    }

    void print_default(int rule, const char *ending) {
        std::fprintf(out_, "    $default\treduce  %d  (%s)%s", rule, lhs_name(rule), ending);
    }
    void print_reduce(int token, int rule) {
        std::fprintf(out_, "    %-4s\treduce  %d  (%s)\n", name(token), rule, lhs_name(rule));
    }
    void print_unused_reduce(int token, int rule) {
        std::fprintf(out_, "    %-4s\t[reduce  %d  (%s)]\n", name(token), rule, lhs_name(rule));
    }

    // The look-ahead entries of a state that needs them.  Tokens the state
    // shifts, tokens already taken by an earlier entry, and (with a single
    // entry) tokens made errors show as bracketed reductions.
    void print_reductions(int s) {
        const int first = tables_.lookahead_start[s];
        const int end = tables_.lookahead_start[s + 1];
        std::fill(shifted_.begin(), shifted_.end(), 0);
        std::fill(errors_.begin(), errors_.end(), 0);
        uint16_t *shifted = shifted_.data();
        uint16_t *errors = errors_.data();
        const bool shifts_error = collect_shifted(s, shifted);
        for (count_t t : conflicts_.state_errors[s])
            if (t != 0) bit_set(errors, t);

        if (end - first == 1 && !shifts_error) {
            const int rule = tables_.lookahead_rule[first];
            const uint16_t *lookaheads = tables_.lookahead_set(first);
            for (int t = 0; t < grammar_.token_count; ++t)
                if (bit_test(lookaheads, t) && (bit_test(shifted, t) || bit_test(errors, t)))
                    print_unused_reduce(t, rule);
            print_default(rule, "\n\n");
            return;
        }
        if (end - first < 1) return;

        const int default_entry = shifts_error ? -1 : choose_default(first, end);
        for (int t = 0; t < grammar_.token_count; ++t) {
            bool seen = bit_test(shifted, t);
            bool pending = false;
            for (int i = first; i < end; ++i) {
                if (!bit_test(tables_.lookahead_set(i), t)) continue;
                const int rule = tables_.lookahead_rule[i];
                if (!seen) {
                    if (i == default_entry) pending = true;
                    else print_reduce(t, rule);
                    seen = true;
                } else {
                    if (pending) {
                        print_reduce(t, tables_.lookahead_rule[default_entry]);
                        pending = false;
                    }
                    print_unused_reduce(t, rule);
                }
            }
        }
        if (default_entry >= 0) print_default(tables_.lookahead_rule[default_entry], "\n");
        std::fputc('\n', out_);
    }

    // Fills `shifted` with the tokens the state shifts; true when the
    // error token is among them.
    bool collect_shifted(int s, uint16_t *shifted) {
        const ShiftRecord *shifts = tables_.state_shifts[s];
        if (!shifts) return false;
        bool shifts_error = false;
        for (count_t target : shifts->shifts) {
            if (target == 0) continue;
            const count_t symbol = tables_.state_symbol[target];
            if (!grammar_.is_token(symbol)) break;
            bit_set(shifted, symbol);
            if (symbol == grammar_.error_token) shifts_error = true;
        }
        return shifts_error;
    }

    // The entry that reduces on the most tokens that neither a shift, an
    // error nor an earlier entry takes; the earliest wins a tie.  -1 when
    // no entry has such a token.
    int choose_default(int first, int end) {
        uint16_t *claimed = claimed_.data();
        for (int w = 0; w < words_; ++w)
            claimed[w] = static_cast<uint16_t>(shifted_[w] | errors_[w]);
        int best = 0;
        int chosen = -1;
        for (int i = first; i < end; ++i) {
            const uint16_t *lookaheads = tables_.lookahead_set(i);
            int unclaimed = 0;
            for (int t = 0; t < grammar_.token_count; ++t)
                if (bit_test(lookaheads, t) && !bit_test(claimed, t)) ++unclaimed;
            if (unclaimed > best) {
                best = unclaimed;
                chosen = i;
            }
            set_union(claimed, lookaheads, words_);
        }
        return chosen;
    }

    const Grammar &grammar_;
    const LalrTables &tables_;
    const ConflictResults &conflicts_;
    FILE *out_;
    const int words_;
    // Scratch token sets: the tokens shifted, the tokens made errors, and
    // the tokens taken while the default is chosen.
    std::vector<uint16_t> shifted_;
    std::vector<uint16_t> errors_;
    std::vector<uint16_t> claimed_;
};

}  // namespace

void report_conflicts(const Grammar &grammar, const LalrTables &tables,
                      const ConflictResults &conflicts) {
    if (!conflicts.conflicts_found) return;
    print_conflict_total(grammar, add_up_conflicts(grammar, tables, conflicts, nullptr));
}

void write_listing(const Grammar &grammar, const LalrTables &tables,
                   const ConflictResults &conflicts, FILE *out) {
    if (conflicts.conflicts_found)
        print_conflict_total(grammar, add_up_conflicts(grammar, tables, conflicts, out));
    Listing listing(grammar, tables, conflicts, out);
    listing.print_token_types();
    const int states = static_cast<int>(tables.state_cores.size());
    for (int s = 0; s < states; ++s) listing.print_state(s);
}

// The -v listing, one state at a time.
#include "output/listing.h"

#include <algorithm>
#include <vector>

#include "output/default_actions.h"
#include "support/bitset.h"

namespace {

// Turns the tables back into readable text, one state at a time. The token sets and the action row
// are scratch space sized once from the token count and reused for every state, so whatever fills
// them has to clear them first. Defaults come from build_action_row, the routine that also fills
// yydefact, which keeps the listing in step with the parser tables.
class Listing {
public:
    Listing(const Grammar &grammar, const LalrTables &tables, const ConflictResults &conflicts,
            FILE *out)
        : grammar_(grammar), tables_(tables), conflicts_(conflicts), out_(out),
          shifted_(tables.token_set_words), errors_(tables.token_set_words),
          action_row_(grammar.token_count) {}

    // With translations the numbers shown are the user's, and those that translate to 2 are left
    // out; token_translation must therefore reach max_user_token. Otherwise internal numbers are
    // shown from 1. Symbol 0 appears as type -1 in both cases.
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
            // A kernel item is an index into rule_items, and the rule is found by scanning on to
            // the terminator. If rule 3 starts at 10 with items 5 9 6 -3, item 12 reaches the
            // terminator at 13 and prints symbols 5 and 9, the dot, then 6. An item on the
            // terminator itself prints the dot last.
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
        // One shift record holds both token shifts and gotos. The index returned here marks where
        // the gotos begin, so they can be printed after the errors and reductions without another
        // search.
        const size_t gotos_from = print_shifts(shifts);
        print_errors(s);
        if (reductions) {
            // The rule of the state's yydefact entry, 0 for none.
            const count_t default_rule =
                build_action_row(grammar_, tables_, conflicts_, s, action_row_);
            if (tables_.state_consistent[s])
                print_default(default_rule, "\n\n");
            else
                print_reductions(s, default_rule);
        }
        if (shifts && gotos_from < shifts->shifts.size()) print_gotos(*shifts, gotos_from);
    }

    // Writes the token shifts and returns the index of the first
    // transition on a nonterminal (the record's length when there is none).
    size_t print_shifts(const ShiftRecord *shifts) {
        if (!shifts) return 0;
        size_t k = 0;
        for (; k < shifts->shifts.size(); ++k) {
            const count_t target = shifts->shifts[k];
            // A zero target prints nothing but still counts in k, which keeps k a true index into
            // the record. Token shifts come first, so the first nonterminal ends them.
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

    // The caller picks the ending so that each path closes with one blank line: print_reductions
    // passes a single newline when it is going to write another itself.
    void print_default(int rule, const char *ending) {
        std::fprintf(out_, "    $default\treduce  %d  (%s)%s", rule, lhs_name(rule), ending);
    }
    void print_reduce(int token, int rule) {
        std::fprintf(out_, "    %-4s\treduce  %d  (%s)\n", name(token), rule, lhs_name(rule));
    }
    // The brackets mark a reduction that the look-aheads allow but the parser does not take on
    // this token.
    void print_unused_reduce(int token, int rule) {
        std::fprintf(out_, "    %-4s\t[reduce  %d  (%s)]\n", name(token), rule, lhs_name(rule));
    }

    // The look-ahead entries of a state that needs them.  Tokens the state
    // shifts and tokens already taken by an earlier entry show as bracketed
    // reductions; so do, for a single entry, tokens made errors.  A single
    // entry is named the default even when the tables have none, because
    // every token it could reduce on is shifted or an error.
    void print_reductions(int s, count_t default_rule) {
        // The state's entries run from its own start to the next state's, so lookahead_start needs
        // one element more than there are states.
        const int first = tables_.lookahead_start[s];
        const int end = tables_.lookahead_start[s + 1];
        // Both sets still hold the previous state's tokens, and the code below only adds bits.
        std::fill(shifted_.begin(), shifted_.end(), 0);
        std::fill(errors_.begin(), errors_.end(), 0);
        set_word *shifted = shifted_.data();
        set_word *errors = errors_.data();
        const bool shifts_error = collect_shifted(s, shifted);
        for (count_t t : conflicts_.state_errors[s])
            if (t != 0) bit_set(errors, t);

        // With a single entry for rule 6 on tokens 3, 5 and 8, where 5 is shifted, token 5 shows
        // as a bracketed reduction and the default line covers 3 and 8. A state that shifts the
        // error token has no default and takes the general path below.
        if (end - first == 1 && !shifts_error) {
            const int rule = tables_.lookahead_rule[first];
            const set_word *lookaheads = tables_.lookahead_set(first);
            for (int t = 0; t < grammar_.token_count; ++t)
                if (bit_test(lookaheads, t) && (bit_test(shifted, t) || bit_test(errors, t)))
                    print_unused_reduce(t, rule);
            print_default(rule, "\n\n");
            return;
        }
        if (end - first < 1) return;

        const int default_entry = entry_of_rule(first, end, default_rule);
        // The first entry to claim a token wins it. If that is the default entry, its line is held
        // back as pending, because the default line already covers the token. Suppose entries for
        // rules 4 and 7 share token 9 and 4 is the default: 4 sets pending, then 7 forces out the
        // line for 4 and follows it in brackets. Had 7 come first, it would print plainly and 4 in
        // brackets. A shifted token starts as seen, so all its reductions are bracketed.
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
                        print_reduce(t, default_rule);
                        pending = false;
                    }
                    print_unused_reduce(t, rule);
                }
            }
        }
        // Without a default rule default_entry is -1 and just the closing newline is written.
        if (default_entry >= 0) print_default(default_rule, "\n");
        std::fputc('\n', out_);
    }

    // The look-ahead entry among first .. end - 1 that reduces by `rule`;
    // -1 for rule 0 (no default).  A state's entries have distinct rules.
    int entry_of_rule(int first, int end, count_t rule) const {
        for (int i = first; i < end && rule != 0; ++i)
            if (tables_.lookahead_rule[i] == rule) return i;
        return -1;
    }

    // Fills `shifted` with the tokens the state shifts; true when the
    // error token is among them.
    bool collect_shifted(int s, set_word *shifted) {
        // Follows the same rules as build_action_row, skipping zero targets and stopping at the
        // first nonterminal, so the tokens bracketed here are the ones whose shifts override
        // reductions there. It only adds bits, so the caller clears the set.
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

    // These are borrowed, so the grammar, tables and conflicts must outlive the listing.
    const Grammar &grammar_;
    const LalrTables &tables_;
    const ConflictResults &conflicts_;
    FILE *out_;
    // Scratch token sets: the tokens shifted and the tokens made errors.
    std::vector<set_word> shifted_;
    std::vector<set_word> errors_;
    // Scratch action row for build_action_row.
    RowBuffer action_row_;
};

}  // namespace

void write_listing(const Grammar &grammar, const LalrTables &tables,
                   const ConflictResults &conflicts, FILE *out) {
    Listing listing(grammar, tables, conflicts, out);
    listing.print_token_types();
    // The number of states is taken from state_cores, so the listing has to run before
    // write_parser_file releases them; afterwards there would be no states to print.
    const int states = static_cast<int>(tables.state_cores.size());
    for (int s = 0; s < states; ++s) listing.print_state(s);
}

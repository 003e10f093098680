#include "conflicts/resolution.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>

#include "support/bitset.h"

namespace {

int state_total(const LalrTables &tables) {
    return static_cast<int>(tables.state_symbol.size());
}

// Adds to `set` the tokens that `state` shifts: its shift entries from the
// first, passing over removed ones (0), up to the first transition on a
// nonterminal.
void add_shifted_tokens(const Grammar &grammar, const LalrTables &tables, int state,
                        set_word *set) {
    const ShiftRecord *record = tables.state_shifts[state];
    if (!record) return;
    for (count_t target : record->shifts) {
        if (target == 0) continue;
        count_t symbol = tables.state_symbol[target];
        if (!grammar.is_token(symbol)) break;
        bit_set(set, symbol);
    }
}

count_t count_tokens(const set_word *set, int words) {
    count_t count = 0;
    for (int w = 0; w < words; ++w) count += std::popcount(set[w]);
    return count;
}

void clear_set(std::vector<set_word> &set) { std::fill(set.begin(), set.end(), 0); }

enum class Outcome { unsettled, reduce, shift, error };

// A higher level binds tighter; on equal levels the token's associativity
// decides.  A token without a level settles nothing.
Outcome decide(count_t token_level, count_t rule_level, Assoc token_assoc) {
    if (token_level == 0) return Outcome::unsettled;
    if (token_level < rule_level) return Outcome::reduce;
    if (token_level > rule_level) return Outcome::shift;
    switch (token_assoc) {
    case Assoc::right: return Outcome::shift;
    case Assoc::left: return Outcome::reduce;
    default: return Outcome::error;
    }
}

const char *outcome_text(Outcome outcome) {
    switch (outcome) {
    case Outcome::reduce: return "reduce";
    case Outcome::shift: return "shift";
    default: return "an error";
    }
}

// One run of resolve_conflicts: the tables it edits and the results it fills.
class Resolution {
public:
    Resolution(const Grammar &grammar, LalrTables &tables, ConflictResults &conflicts,
               FILE *report)
        : grammar_(grammar), tables_(tables), conflicts_(conflicts), report_(report),
          words_(tables.token_set_words), shift_entry_(grammar.token_count, -1) {}

    void examine_state(int state) {
        if (tables_.state_consistent[state]) return;
        set_word *claimed = conflicts_.claimed_tokens.data();
        clear_set(conflicts_.claimed_tokens);
        add_shifted_tokens(grammar_, tables_, state, claimed);
        note_token_entries(state);

        const int first = tables_.lookahead_start[state];
        const int end = tables_.lookahead_start[state + 1];
        for (int entry = first; entry < end; ++entry)
            if (grammar_.rule_precedence[tables_.lookahead_rule[entry]] != 0 &&
                sets_intersect(tables_.lookahead_set(entry), claimed, words_))
                resolve_by_precedence(state, entry);

        // Whatever precedence left: a token claimed by a shift and a
        // reduction, or by two reductions, is a conflict that stays.
        for (int entry = first; entry < end; ++entry) {
            const set_word *lookaheads = tables_.lookahead_set(entry);
            if (sets_intersect(lookaheads, claimed, words_)) {
                conflicts_.state_has_conflicts[state] = 1;
                conflicts_.conflicts_found = 1;
            }
            set_union(claimed, lookaheads, words_);
        }
        forget_token_entries();
    }

private:
    void resolve_by_precedence(int state, int entry) {
        set_word *claimed = conflicts_.claimed_tokens.data();
        set_word *lookaheads = tables_.lookahead_set(entry);
        const count_t rule_level = grammar_.rule_precedence[tables_.lookahead_rule[entry]];
        std::vector<count_t> errors;
        // Each token is cleared only after it is visited, so the sets may
        // change on the way.
        for_each_common_element(claimed, lookaheads, words_, [&](int t) {
            const Outcome outcome = decide(grammar_.symbol_precedence[t], rule_level,
                                           grammar_.symbol_assoc[t]);
            if (outcome == Outcome::unsettled) return;
            if (report_) report_resolution(state, entry, t, outcome_text(outcome));
            if (outcome != Outcome::shift) {
                bit_clear(claimed, t);
                drop_shift(state, t);
            }
            if (outcome != Outcome::reduce) bit_clear(lookaheads, t);
            if (outcome == Outcome::error) errors.push_back(static_cast<count_t>(t));
        });
        add_errors(state, errors);
    }

    // Enters the position of each token shift of the state in
    // shift_entry_.  The successors of a state have distinct accessing
    // symbols, so a token has at most one entry.
    void note_token_entries(int state) {
        const ShiftRecord *record = tables_.state_shifts[state];
        if (!record) return;
        for (size_t k = 0; k < record->shifts.size(); ++k) {
            const count_t symbol = tables_.state_symbol[record->shifts[k]];
            if (!grammar_.is_token(symbol)) break;
            shift_entry_[symbol] = static_cast<int>(k);
            noted_tokens_.push_back(symbol);
        }
    }
    void forget_token_entries() {
        for (count_t t : noted_tokens_) shift_entry_[t] = -1;
        noted_tokens_.clear();
    }

    // The entry that shifts `token` becomes 0 unless it is removed
    // already; the record keeps its length.
    void drop_shift(int state, int token) {
        const int k = shift_entry_[token];
        if (k >= 0) tables_.state_shifts[state]->shifts[k] = 0;
    }

    void report_resolution(int state, int entry, int token, const char *outcome) {
        std::fprintf(report_,
                     "Conflict in state %d between rule %d and token %s resolved as %s.\n",
                     state, tables_.lookahead_rule[entry], grammar_.symbol_names[token].c_str(),
                     outcome);
    }

    // The errors of several look-ahead entries of one state are combined
    // into one ascending list, so no token made an error is lost.  A token
    // made an error leaves the shift set, so no later entry can add it again.
    void add_errors(int state, const std::vector<count_t> &errors) {
        if (errors.empty()) return;
        std::vector<count_t> &list = conflicts_.state_errors[state];
        std::vector<count_t> merged;
        merged.reserve(list.size() + errors.size());
        std::set_union(list.begin(), list.end(), errors.begin(), errors.end(),
                       std::back_inserter(merged));
        list = std::move(merged);
    }

    const Grammar &grammar_;
    LalrTables &tables_;
    ConflictResults &conflicts_;
    FILE *report_;  // where the resolution lines go; null for none
    const int words_;
    // Per token: its entry in the shift record of the state being
    // examined, -1 when the state does not shift it.
    std::vector<int> shift_entry_;
    std::vector<count_t> noted_tokens_;
};

}  // namespace

ConflictResults resolve_conflicts(const Grammar &grammar, LalrTables &tables, bool verbose_flag,
                                  FILE *report) {
    ConflictResults conflicts;
    const int states = state_total(tables);
    conflicts.state_has_conflicts.assign(states, 0);
    conflicts.state_errors.assign(states, {});
    conflicts.shifted_tokens.assign(tables.token_set_words, 0);
    conflicts.claimed_tokens.assign(tables.token_set_words, 0);
    Resolution resolution(grammar, tables, conflicts, verbose_flag ? report : nullptr);
    for (int s = 0; s < states; ++s) resolution.examine_state(s);
    return conflicts;
}

count_t count_shift_reduce(const Grammar &grammar, const LalrTables &tables,
                           const ConflictResults &conflicts, int state) {
    if (!tables.state_shifts[state]) return 0;
    clear_set(conflicts.shifted_tokens);
    clear_set(conflicts.claimed_tokens);
    add_shifted_tokens(grammar, tables, state, conflicts.shifted_tokens.data());
    const int words = tables.token_set_words;
    set_word *claimed = conflicts.claimed_tokens.data();
    for (int entry = tables.lookahead_start[state]; entry < tables.lookahead_start[state + 1];
         ++entry)
        set_union(claimed, tables.lookahead_set(entry), words);
    for (int w = 0; w < words; ++w)
        claimed[w] = claimed[w] & conflicts.shifted_tokens[w];
    return count_tokens(claimed, words);
}

count_t count_reduce_reduce(const LalrTables &tables, const ConflictResults &conflicts, int state) {
    const int first = tables.lookahead_start[state];
    const int end = tables.lookahead_start[state + 1];
    if (end - first < 2) return 0;
    // Word by word: `once` gathers the tokens of the sets seen so far,
    // `twice` the tokens already met in an earlier set.
    set_word *once = conflicts.shifted_tokens.data();
    set_word *twice = conflicts.claimed_tokens.data();
    clear_set(conflicts.shifted_tokens);
    clear_set(conflicts.claimed_tokens);
    const int words = tables.token_set_words;
    for (int entry = first; entry < end; ++entry) {
        const set_word *set = tables.lookahead_set(entry);
        for (int w = 0; w < words; ++w) {
            twice[w] = twice[w] | (once[w] & set[w]);
            once[w] = once[w] | set[w];
        }
    }
    return count_tokens(twice, words);
}

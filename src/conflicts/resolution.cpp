#include "conflicts/resolution.h"

#include <algorithm>
#include <vector>

#include "support/bitset.h"

namespace {

// A higher level binds tighter; on equal levels the token's associativity
// decides.  A token without a level settles nothing.
enum class Outcome { unsettled, reduce, shift, error };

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

SettledAs settled_as(Outcome outcome) {
    switch (outcome) {
    case Outcome::reduce: return SettledAs::reduce;
    case Outcome::shift: return SettledAs::shift;
    default: return SettledAs::error;
    }
}

// One run of resolve_conflicts: the record it fills, state by state, and
// the scratch space of one state.
class Resolution {
public:
    Resolution(const Grammar &grammar, const LalrTables &tables, ResolvedActions &record)
        : grammar_(grammar), tables_(tables), record_(record),
          claimed_(set_words(grammar.token_count)), shift_entry_(grammar.token_count, -1),
          row_(grammar.token_count, 0), claims_(grammar.token_count, 0) {}

    void settle_state(int state) {
        if (tables_.state_consistent[state]) {
            settle_consistent_state(state);
            return;
        }
        shifts_ = token_shifts(grammar_, tables_, state);
        first_ = tables_.lookahead_start[state];
        end_ = tables_.lookahead_start[state + 1];
        note_token_shifts();
        if (!tables_.state_consistent[state]) resolve_by_precedence(state);
        fill_row();
        const count_t default_rule = find_default_rule(state);
        record_.default_rule.push_back(default_rule);
        record_actions(default_rule);
        record_overridden();
        record_conflicts(state);
        record_.by_lookahead.push_back(tables_.state_consistent[state] ? 0 : 1);
        clear_state();
    }

    // A consistent state has no look-ahead entries and shifts no error
    // token: it reduces by its one rule whatever the token, or takes its
    // token shifts (distinct tokens, so none conflicts), and precedence
    // has nothing to settle.
    void settle_consistent_state(int state) {
        const ReductionRecord *reductions = tables_.state_reductions[state];
        record_.default_rule.push_back(reductions ? reductions->rules.front() : 0);
        const size_t from = record_.token_actions.size();
        record_.action_start.push_back(static_cast<count_t>(from));
        for (const count_t target : token_shifts(grammar_, tables_, state))
            record_.token_actions.push_back(TokenAction{tables_.state_symbol[target], target});
        const auto by_token = [](const TokenAction &a, const TokenAction &b) { return a.token < b.token; };
        const auto first = record_.token_actions.begin() + static_cast<std::ptrdiff_t>(from);
        if (!std::is_sorted(first, record_.token_actions.end(), by_token))
            std::sort(first, record_.token_actions.end(), by_token);
        record_.overridden_start.push_back(static_cast<count_t>(record_.overridden.size()));
        record_.by_lookahead.push_back(0);
    }

    void close() {
        record_.action_start.push_back(static_cast<count_t>(record_.token_actions.size()));
        record_.overridden_start.push_back(static_cast<count_t>(record_.overridden.size()));
    }

private:
    int entries() const { return end_ - first_; }
    count_t entry_rule(int k) const { return tables_.lookahead_rule[first_ + k]; }
    // The look-ahead tokens of entry k as precedence left them, ascending.
    std::span<const count_t> entry_set(int k) const {
        return copied_ ? std::span<const count_t>(sets_[k]) : tables_.lookahead_set(first_ + k);
    }
    bool entry_has(int k, count_t t) const {
        const std::span<const count_t> tokens = entry_set(k);
        return std::binary_search(tokens.begin(), tokens.end(), t);
    }

    // The claimed set starts as the tokens the state shifts, and each
    // token's shift is found by its place among the state's token shifts.
    // The successors of a state have distinct accessing symbols, so a
    // token has at most one.
    void note_token_shifts() {
        kept_.assign(shifts_.size(), 1);
        for (size_t k = 0; k < shifts_.size(); ++k) {
            const count_t symbol = tables_.state_symbol[shifts_[k]];
            shift_entry_[symbol] = static_cast<int>(k);
            bit_set(claimed_.data(), symbol);
        }
    }

    // Whether entry k is one that precedence may settle: its rule has a
    // level, and it reduces on a token still claimed by a shift.
    bool settles(int k) const {
        if (grammar_.rule_precedence[entry_rule(k)] == 0) return false;
        const std::span<const count_t> tokens = entry_set(k);
        return std::any_of(tokens.begin(), tokens.end(),
                           [&](count_t t) { return bit_test(claimed_.data(), t); });
    }

    // The look-ahead sets are copied before precedence changes them, and
    // only for a state where it does.
    void resolve_by_precedence(int state) {
        int k = 0;
        while (k < entries() && !settles(k)) ++k;
        if (k == entries()) return;
        copied_ = true;
        sets_.resize(entries());
        for (int e = 0; e < entries(); ++e) {
            const std::span<const count_t> tokens = tables_.lookahead_set(first_ + e);
            sets_[e].assign(tokens.begin(), tokens.end());
        }
        for (; k < entries(); ++k)
            if (settles(k)) settle_entry(state, k);
    }

    void settle_entry(int state, int k) {
        set_word *claimed = claimed_.data();
        const count_t rule = entry_rule(k);
        const count_t rule_level = grammar_.rule_precedence[rule];
        // The entry keeps the tokens it still reduces on, in their order.
        std::vector<count_t> &lookaheads = sets_[k];
        size_t kept = 0;
        for (const count_t t : lookaheads) {
            const Outcome outcome = bit_test(claimed, t)
                                        ? decide(grammar_.symbol_precedence[t], rule_level,
                                                 grammar_.symbol_assoc[t])
                                        : Outcome::unsettled;
            if (outcome != Outcome::unsettled) {
                record_.settled.push_back(
                    SettledConflict{static_cast<count_t>(state), rule, t, settled_as(outcome)});
                if (outcome != Outcome::shift) {
                    bit_clear(claimed, t);
                    kept_[shift_entry_[t]] = 0;  // a claimed token is shifted
                }
                // A token made an error leaves the claimed set, so no later
                // entry makes it an error again.
                if (outcome == Outcome::error) errors_.push_back(t);
            }
            if (outcome == Outcome::unsettled || outcome == Outcome::reduce) lookaheads[kept++] = t;
        }
        lookaheads.resize(kept);
    }

    void set_entry(int t, count_t action) {
        if (row_[t] == 0) row_tokens_.push_back(static_cast<count_t>(t));
        row_[t] = action;
    }
    void claim(int t) {
        if (++claims_[t] == 2) contested_ = true;
    }

    // The action the parser takes on each token: the reduction of the
    // earliest entry that has it, overridden by a kept shift, overridden by
    // an explicit error.  Also counts the entries and the shift that claim
    // each token.
    void fill_row() {
        for (int k = entries() - 1; k >= 0; --k) {
            const count_t action = -entry_rule(k);
            for (const count_t t : entry_set(k)) {
                set_entry(t, action);
                claim(t);
            }
        }
        for (size_t k = 0; k < shifts_.size(); ++k) {
            if (!kept_[k]) continue;
            const count_t symbol = tables_.state_symbol[shifts_[k]];
            set_entry(symbol, shifts_[k]);
            claim(symbol);
        }
        for (count_t t : errors_) set_entry(t, TokenAction::error);
        std::sort(row_tokens_.begin(), row_tokens_.end());
    }

    // The default reduction covers the tokens that reduce by its rule.
    void record_actions(count_t default_rule) {
        record_.action_start.push_back(static_cast<count_t>(record_.token_actions.size()));
        for (count_t t : row_tokens_)
            if (default_rule == 0 || row_[t] != -default_rule)
                record_.token_actions.push_back(TokenAction{t, row_[t]});
    }

    // Only a token claimed twice or made an error can override a reduction.
    void record_overridden() {
        record_.overridden_start.push_back(static_cast<count_t>(record_.overridden.size()));
        if (!contested_ && errors_.empty()) return;
        const size_t from = record_.overridden.size();
        for (int k = 0; k < entries(); ++k) {
            const count_t action = -entry_rule(k);
            for (const count_t t : entry_set(k))
                if (row_[t] != action) record_.overridden.push_back(TokenAction{t, action});
        }
        std::stable_sort(record_.overridden.begin() + static_cast<std::ptrdiff_t>(from),
                         record_.overridden.end(),
                         [](const TokenAction &a, const TokenAction &b) { return a.token < b.token; });
    }

    // A token claimed twice, by a kept shift and a reduction or by two
    // reductions, is a conflict that stays.
    void record_conflicts(int state) {
        if (!contested_) return;
        for (count_t t : row_tokens_) {
            if (claims_[t] < 2) continue;
            Conflict conflict;
            conflict.state = static_cast<count_t>(state);
            conflict.token = t;
            const int k = shift_entry_[t];
            conflict.shifted = k >= 0 && kept_[k];
            if (conflict.shifted) conflict.shift_target = shifts_[k];
            for (int e = 0; e < entries(); ++e)
                if (entry_has(e, t)) conflict.rules.push_back(entry_rule(e));
            record_.conflicts.push_back(std::move(conflict));
        }
    }

    count_t find_default_rule(int state) const {
        const ReductionRecord *reductions = tables_.state_reductions[state];
        if (!reductions) return 0;
        if (tables_.state_consistent[state]) return reductions->rules.front();
        const int error_token = grammar_.error_token;
        if (error_token < grammar_.token_count && row_[error_token] > 0) return 0;
        // The entry whose rule the most tokens reduce by, the earliest
        // among equals; none when no token reduces.
        count_t best_rule = 0;
        int best_count = 0;
        for (int k = 0; k < entries(); ++k) {
            const count_t action = -entry_rule(k);
            int count = 0;
            for (count_t t : row_tokens_) count += row_[t] == action;
            if (count > best_count) {
                best_count = count;
                best_rule = entry_rule(k);
            }
        }
        return best_rule;
    }

    void clear_state() {
        for (count_t t : row_tokens_) {
            row_[t] = 0;
            claims_[t] = 0;
        }
        row_tokens_.clear();
        for (count_t target : shifts_) {
            const count_t symbol = tables_.state_symbol[target];
            shift_entry_[symbol] = -1;
            bit_clear(claimed_.data(), symbol);
        }
        errors_.clear();
        copied_ = false;
        contested_ = false;
    }

    const Grammar &grammar_;
    const LalrTables &tables_;
    ResolvedActions &record_;
    // The state being settled: its token shifts, whether each is kept,
    // and its look-ahead entries first_ .. end_ - 1.
    std::span<const count_t> shifts_;
    std::vector<uint8_t> kept_;
    int first_ = 0, end_ = 0;
    // The look-ahead sets of the state, copied when precedence changes them.
    bool copied_ = false;
    std::vector<std::vector<count_t>> sets_;
    // The tokens still claimed by a shift.
    std::vector<set_word> claimed_;
    // Per token: its place among the state's token shifts, -1 for none.
    std::vector<int> shift_entry_;
    std::vector<count_t> errors_;
    // Per token: the action taken (0 for none yet) and how many actions
    // claim it; row_tokens_ lists the tokens with an action.
    std::vector<count_t> row_;
    std::vector<count_t> row_tokens_;
    std::vector<int> claims_;
    bool contested_ = false;  // some token has two claims
};

}  // namespace

ResolvedActions resolve_conflicts(const Grammar &grammar, const LalrTables &tables) {
    ResolvedActions record;
    const int states = static_cast<int>(tables.state_symbol.size());
    record.default_rule.reserve(states);
    record.by_lookahead.reserve(states);
    record.action_start.reserve(static_cast<size_t>(states) + 1);
    record.overridden_start.reserve(static_cast<size_t>(states) + 1);
    Resolution resolution(grammar, tables, record);
    for (int s = 0; s < states; ++s) resolution.settle_state(s);
    resolution.close();
    return record;
}

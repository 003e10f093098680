// Conflict resolution: the parser's actions settled once, per state, with
// the conflicts that precedence and associativity settled and those that
// remain.  The automaton and the look-ahead sets are read, never changed;
// every later stage reads the record this returns.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "reader/grammar.h"
#include "support/count.h"

// What the parser does in one state on one token: shift to a state, reduce
// by a rule, or stop with an error that %nonassoc made explicit.
struct TokenAction {
    // The action of an explicit error; below every shift and reduction.
    static constexpr count_t error = std::numeric_limits<count_t>::min();

    count_t token = 0;
    count_t action = 0;  // n > 0: shift to n; -r: reduce by r; error

    bool is_shift() const { return action > 0; }
    bool is_error() const { return action == error; }
    bool is_reduce() const { return action < 0 && action != error; }
    count_t target() const { return action; }
    count_t rule() const { return -action; }
};

enum class SettledAs { reduce, shift, error };

// A conflict between a rule and a token that precedence settled, in the
// order resolution met them.
struct SettledConflict {
    count_t state = 0;
    count_t rule = 0;
    count_t token = 0;
    SettledAs outcome = SettledAs::reduce;
};

// A conflict that precedence left: in `state`, on `token`, the shift to
// `shift_target` (when `shifted`) and the reductions by `rules` (in the
// order of the state's look-ahead entries, which is rule order), of which
// the parser takes the shift, else the first rule.  It counts as a
// shift/reduce conflict when the token is shifted, and also as a
// reduce/reduce conflict when two rules or more reduce on it.
struct Conflict {
    count_t state = 0;
    count_t token = 0;
    bool shifted = false;
    count_t shift_target = 0;
    std::vector<count_t> rules;

    bool shift_reduce() const { return shifted; }
    bool reduce_reduce() const { return rules.size() >= 2; }
};

// The record of the parser's actions, per state (state_count entries).
// Each state has a default reduction, or none.  State s has the token
// actions token_actions[action_start[s]] .. [action_start[s + 1] - 1],
// ascending by token, at most one per token: every token shift that is
// kept, every explicit error and, in a state that decides by look-ahead,
// each reduction the parser takes on a look-ahead token by another rule
// than the default's.  On any other token the state takes its default
// reduction, or reports an error when it has none.
struct ResolvedActions {
    std::vector<TokenAction> token_actions;
    std::vector<count_t> action_start;  // state_count + 1 entries
    // The reductions on look-ahead tokens that the parser does not take,
    // because the token is shifted, made an error, or reduced by an
    // earlier look-ahead entry: the same layout, ascending by token, then
    // by rule.  A token with an overridden reduction and no token action
    // is reduced by the default rule.
    std::vector<TokenAction> overridden;
    std::vector<count_t> overridden_start;  // state_count + 1 entries
    // The rule of each state's default reduction, 0 for none.  A state
    // that reduces whatever the look-ahead has its one rule here; a state
    // that decides by look-ahead has the rule that takes the most tokens
    // (the earliest among equals), and none when it shifts the error token.
    std::vector<count_t> default_rule;
    std::vector<uint8_t> by_lookahead;  // 1 when the reductions depend on the token
    std::vector<SettledConflict> settled;
    std::vector<Conflict> conflicts;    // by state, then token

    int state_count() const { return static_cast<int>(default_rule.size()); }
    std::span<const TokenAction> actions(int state) const {
        return slice(token_actions, action_start, state);
    }
    std::span<const TokenAction> overridden_reductions(int state) const {
        return slice(overridden, overridden_start, state);
    }

private:
    static std::span<const TokenAction> slice(const std::vector<TokenAction> &all,
                                              const std::vector<count_t> &start, int state) {
        return std::span<const TokenAction>(all).subspan(start[state], start[state + 1] - start[state]);
    }
};

ResolvedActions resolve_conflicts(const Grammar &grammar, const LalrTables &tables);

#include "explain/conflict_examples.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "explain/canonical_states.h"
#include "explain/derivation_text.h"
#include "explain/example_automaton.h"
#include "explain/example_paths.h"
#include "explain/unifying_search.h"
#include "support/diagnostics.h"

namespace {

// One block of examples: conflicts of the record as the summary counts
// them, the shift against every rule that reduces on the token, or those
// rules against each other, in one state on every token where the same
// actions compete.  The examples are for the first token.
struct ExampleConflict {
    int state;
    std::vector<int> tokens;
    bool shift;
    std::vector<int> rules;

    int token() const { return tokens.front(); }
    int actions() const { return static_cast<int>(rules.size()) + (shift ? 1 : 0); }
    bool same_actions(int other_state, bool other_shift, const std::vector<int> &other_rules) const {
        return state == other_state && shift == other_shift && rules == other_rules;
    }
};

// The record lists conflicts by state and then token, so the tokens of a
// block come in their own order; a block joins the tokens of the state's
// earlier block of the same actions.
void add_conflict(std::vector<ExampleConflict> &found, int state, int token, bool shift,
                  const std::vector<int> &rules) {
    for (auto block = found.rbegin(); block != found.rend() && block->state == state; ++block)
        if (block->same_actions(state, shift, rules)) {
            block->tokens.push_back(token);
            return;
        }
    found.push_back({state, {token}, shift, rules});
}

std::vector<ExampleConflict> counted_conflicts(const ResolvedActions &actions) {
    std::vector<ExampleConflict> found;
    for (const Conflict &conflict : actions.conflicts) {
        const std::vector<int> rules(conflict.rules.begin(), conflict.rules.end());
        if (conflict.shift_reduce()) add_conflict(found, conflict.state, conflict.token, true, rules);
        if (conflict.reduce_reduce()) add_conflict(found, conflict.state, conflict.token, false, rules);
    }
    return found;
}

// "19 blocks of examples in 17 states; blocks per state: 4:1, 6:3"
void write_block_summary(const std::vector<ExampleConflict> &blocks, FILE *out) {
    std::vector<std::pair<int, int>> per_state;
    for (const ExampleConflict &block : blocks) {
        if (per_state.empty() || per_state.back().first != block.state) per_state.push_back({block.state, 0});
        ++per_state.back().second;
    }
    std::fprintf(out, "%zu block%s of examples in %zu state%s; blocks per state:", blocks.size(),
                 blocks.size() == 1 ? "" : "s", per_state.size(), per_state.size() == 1 ? "" : "s");
    for (size_t k = 0; k < per_state.size(); ++k)
        std::fprintf(out, "%s %d:%d", k == 0 ? "" : ",", per_state[k].first, per_state[k].second);
    std::fputc('\n', out);
}

class ExampleWriter {
public:
    ExampleWriter(const Grammar &grammar, const Derivations &derivations, const LalrTables &tables,
                  const ExampleLimits &limits, int conflicts, FILE *out)
        : grammar_(grammar), automaton_(grammar, derivations, tables), limits_(limits),
          left_in_run_(limits.per_run), conflicts_left_(conflicts), out_(out) {}

    void write(const ExampleConflict &conflict) {
        write_heading(conflict);
        const TokenStarts &starts = starts_for(conflict.token());
        const ItemPath path = reduction_path(conflict, starts, conflict.rules[0]);
        // The search follows two parses only, so more actions than two get
        // one form each without it.
        if (conflict.actions() > 2) {
            write_separate_forms(conflict, starts, path);
            write_verdict("not searched: " + std::to_string(conflict.actions()) +
                          " actions compete, and the search compares two");
            --conflicts_left_;
            return;
        }
        if (conflict.shift && shift_accepts(conflict)) {
            write_accepting(conflict, starts, path);
            --conflicts_left_;
            return;
        }
        const UnifyingExample example = search(conflict, starts, path);
        --conflicts_left_;
        if (example.outcome == SearchOutcome::found) {
            write_unifying(conflict, example);
            write_verdict("ambiguous here: the example has the two parses shown");
            return;
        }
        write_separate_forms(conflict, starts, path);
        if (!conflict.shift && merging_alone(conflict))
            write_verdict("not ambiguous here: LALR merging of states alone makes this conflict "
                          "(canonical LR(1) has none)");
        else if (example.outcome == SearchOutcome::out_of_budget)
            write_verdict("no single input that parses both ways was found within the search budget");
        else
            write_verdict("not ambiguous here: more than one token of look-ahead is needed "
                          "to choose between the inputs shown");
    }

private:
    void write_heading(const ExampleConflict &conflict) {
        std::string tokens;
        for (int token : conflict.tokens) tokens += " " + grammar_.symbol_names[token];
        std::fprintf(out_, "State %d: conflict%s on%s (%s)\n", conflict.state,
                     conflict.tokens.size() > 1 ? "s" : "", tokens.c_str(),
                     conflict.shift ? "shift/reduce" : "reduce/reduce");
        if (conflict.tokens.size() > 1)
            std::fprintf(out_, "  (the examples are for %s)\n",
                         grammar_.symbol_names[conflict.token()].c_str());
    }
    void write_verdict(const std::string &text) { std::fprintf(out_, "  verdict:  %s\n", text.c_str()); }

    bool merging_alone(const ExampleConflict &conflict) {
        if (conflict.rules.size() != 2) return false;
        if (!canonical_) canonical_ = std::make_unique<CanonicalStates>(automaton_);
        return canonical_->reduce_reduce(conflict.state, conflict.token(), conflict.rules[0],
                                         conflict.rules[1]) == CanonicalAnswer::no_conflict;
    }

    const TokenStarts &starts_for(int token) {
        auto &starts = starts_by_token_[token];
        if (!starts) starts = std::make_unique<TokenStarts>(automaton_, token);
        return *starts;
    }

    // The search is guided along the way to the first reduction.
    UnifyingExample search(const ExampleConflict &conflict, const TokenStarts &starts, const ItemPath &path) {
        SearchStart start;
        start.state = conflict.state;
        start.items[0] = conflict.shift ? shift_items(conflict)
                                        : std::vector<int>{reduce_item(conflict.rules[0])};
        start.items[1] = {reduce_item(conflict.rules[conflict.shift ? 0 : 1])};
        start.guide = path_states(path);
        const int share = std::min(limits_.per_conflict, left_in_run_ / conflicts_left_);
        const UnifyingExample example = find_unifying_example(automaton_, starts, start, share);
        left_in_run_ -= example.spent;
        return example;
    }

    std::vector<int> shift_items(const ExampleConflict &conflict) const {
        const auto items = automaton_.items_before(conflict.state, conflict.token());
        return {items.begin(), items.end()};
    }
    int reduce_item(int rule) const { return automaton_.rule_end(rule); }

    std::string reduce_label(int rule, const char *ending) const {
        return "reduce " + std::to_string(rule) + " (" + rule_text(grammar_, rule) + ")" + ending;
    }
    void write_line(const std::string &label, const std::string &text) {
        std::fprintf(out_, "  %-9s %s\n", label.c_str(), text.c_str());
    }
    void write_example(const std::string &label, const ExampleForm &form, ExampleAction action) {
        std::fprintf(out_, "  %s example:  %s\n", label.c_str(),
                     bracketed_form(grammar_, form, action).c_str());
    }

    void write_unifying(const ExampleConflict &conflict, const UnifyingExample &example) {
        ExampleForm forms[2];
        for (int side = 0; side < 2; ++side) {
            forms[side].phrase = example.phrases[side];
            forms[side].dot = example.dot;
            forms[side].end_of_input = conflict.token() == 0;
        }
        if (example.state != 0 || example.symbol != grammar_.start_symbol) {
            const auto context = context_path(automaton_, starts_for(conflict.token()), example.state,
                                              example.symbol);
            if (!context) internal_error("write_unifying");
            for (ExampleForm &form : forms) context_symbols(automaton_, *context, form.before, form.after);
        }
        write_line("example:", plain_form(grammar_, forms[0]));
        const ExampleAction first = conflict.shift ? ExampleAction::shift : ExampleAction::reduce;
        // Both parses bracket up to the phrase they share, so the rules
        // that compete for it show on both lines.
        write_line(conflict.shift ? "shift:" : reduce_label(conflict.rules[0], ":"),
                   bracketed_form(grammar_, forms[0], first, true));
        write_line(reduce_label(conflict.rules[conflict.shift ? 0 : 1], ":"),
                   bracketed_form(grammar_, forms[1], ExampleAction::reduce, true));
    }

    // Only the state that state 0 reaches by the start symbol accepts, so
    // the reduction's form is the start symbol with everything after it
    // deriving nothing: the same form, which accepting takes as it is.
    void write_accepting(const ExampleConflict &conflict, const TokenStarts &starts, const ItemPath &path) {
        const ExampleForm accept = accepting_form();
        write_line("example:", plain_form(grammar_, accept));
        write_line("shift:", bracketed_form(grammar_, accept, ExampleAction::shift));
        write_line(reduce_label(conflict.rules[0], ":"),
                   bracketed_form(grammar_, reduce_form(automaton_, starts, path),
                                  ExampleAction::reduce));
        write_verdict("ambiguous here: a phrase of " + grammar_.symbol_names[grammar_.start_symbol] +
                      " derives " + grammar_.symbol_names[grammar_.start_symbol] +
                      " itself, so every input has more than one parse");
    }

    ExampleForm accepting_form() const {
        ExampleForm accept;
        accept.phrase = derivation_leaf(grammar_.start_symbol);
        accept.dot = 1;
        accept.end_of_input = true;
        return accept;
    }

    ItemPath reduction_path(const ExampleConflict &conflict, const TokenStarts &starts, int rule) const {
        const auto path = lookahead_path(automaton_, starts, conflict.state, reduce_item(rule));
        if (!path) internal_error("reduction_path");
        return *path;
    }

    // A shift of end of input accepts unless a rule shifts it (YYEOF).
    bool shift_accepts(const ExampleConflict &conflict) const {
        return conflict.token() == 0 && automaton_.end_of_input_accepts(conflict.state);
    }

    // One form per action, the shift first: the reductions through the
    // same states where they can be, and the shortest shift along the
    // first reduction's path.
    void write_separate_forms(const ExampleConflict &conflict, const TokenStarts &starts,
                              const ItemPath &path) {
        const std::vector<ItemPath> paths = reduction_paths(conflict, starts, path);
        if (conflict.shift)
            write_example("shift", shift_form_along(conflict, starts, paths[0]), ExampleAction::shift);
        for (size_t k = 0; k < paths.size(); ++k)
            write_example(reduce_label(conflict.rules[k], ""), reduce_form(automaton_, starts, paths[k]),
                          ExampleAction::reduce);
    }

    ExampleForm shift_form_along(const ExampleConflict &conflict, const TokenStarts &starts,
                                 const ItemPath &path) const {
        if (shift_accepts(conflict)) return accepting_form();
        ExampleForm shift;
        for (const auto &along : paths_along(automaton_, starts, path, shift_items(conflict), false)) {
            if (!along) internal_error("shift_form_along");
            const ExampleForm form = shift_form(automaton_, *along);
            if (!shift.phrase || form_length(form) < form_length(shift)) shift = form;
        }
        return shift;
    }

    // One path per rule, all through the same states as the shortest path
    // of the first rule's reduction, or else of the first other rule's
    // along which the token can follow every rule.  When the states were
    // merged from different contexts and there is none, each reduction
    // that cannot go along the first one's path gets its own way in.
    // Only the first few rules' paths are tried as the one for all: each
    // try is a search, and hundreds of rules may reduce on one token.
    std::vector<ItemPath> reduction_paths(const ExampleConflict &conflict, const TokenStarts &starts,
                                          const ItemPath &first) const {
        constexpr size_t shared_path_tries = 4;
        const std::vector<std::optional<ItemPath>> along_first =
            reductions_along(conflict, starts, first, 0);
        if (every_path_found(along_first)) return found_paths(along_first);
        const size_t rules = conflict.rules.size();
        std::vector<std::optional<ItemPath>> own(rules);
        for (size_t k = 1; k < rules && k < shared_path_tries; ++k) {
            own[k] = reduction_path(conflict, starts, conflict.rules[k]);
            const std::vector<std::optional<ItemPath>> shared =
                reductions_along(conflict, starts, *own[k], k);
            if (every_path_found(shared)) return found_paths(shared);
        }
        std::vector<ItemPath> paths = {first};
        for (size_t k = 1; k < rules; ++k) {
            if (along_first[k])
                paths.push_back(*along_first[k]);
            else
                paths.push_back(own[k] ? *own[k] : reduction_path(conflict, starts, conflict.rules[k]));
        }
        return paths;
    }

    // For each rule of the conflict, a path to its reduction along `path`,
    // where the token can follow the rule; `path` itself, the way to the
    // reduction by the rule at index `base`, stands at that index.
    std::vector<std::optional<ItemPath>> reductions_along(const ExampleConflict &conflict,
                                                          const TokenStarts &starts,
                                                          const ItemPath &path, size_t base) const {
        std::vector<int> items;
        for (size_t k = 0; k < conflict.rules.size(); ++k)
            if (k != base) items.push_back(reduce_item(conflict.rules[k]));
        std::vector<std::optional<ItemPath>> paths = paths_along(automaton_, starts, path, items, true);
        paths.insert(paths.begin() + static_cast<std::ptrdiff_t>(base), path);
        return paths;
    }

    static bool every_path_found(const std::vector<std::optional<ItemPath>> &paths) {
        return std::all_of(paths.begin(), paths.end(), [](const auto &path) { return path.has_value(); });
    }
    static std::vector<ItemPath> found_paths(const std::vector<std::optional<ItemPath>> &paths) {
        std::vector<ItemPath> found;
        for (const auto &path : paths) found.push_back(*path);
        return found;
    }

    const Grammar &grammar_;
    ExampleAutomaton automaton_;
    const ExampleLimits limits_;
    int left_in_run_;
    int conflicts_left_ = 0;
    FILE *out_;
    std::map<int, std::unique_ptr<TokenStarts>> starts_by_token_;
    std::unique_ptr<CanonicalStates> canonical_;
};

}  // namespace

void write_conflict_examples(const Grammar &grammar, const Derivations &derivations,
                             const LalrTables &tables, const ResolvedActions &actions,
                             FILE *out, const ExampleLimits &limits) {
    if (actions.conflicts.empty()) return;
    const std::vector<ExampleConflict> counted = counted_conflicts(actions);
    write_block_summary(counted, out);
    ExampleWriter writer(grammar, derivations, tables, limits, static_cast<int>(counted.size()), out);
    for (const ExampleConflict &conflict : counted) writer.write(conflict);
}

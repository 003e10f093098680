#include "explain/example_paths.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <tuple>
#include <unordered_map>

#include "support/diagnostics.h"

namespace {

// Entering a rule of B from A -> x . B y lets the token follow B's rule
// when y can begin with it, or when y derives nothing and the token may
// follow A's rule.  At the start only the end of input follows.
bool token_follows(const TokenStarts &starts, const ExampleAutomaton &automaton, int item_after,
                   bool follows_outer) {
    return starts.rest_starts(item_after) || (follows_outer && automaton.rest_nullable(item_after));
}

// One item reached by a search: at a position along a given path, or in a
// state; `follows` says whether the token may follow the item's rule
// there.  `link` is the item it was reached from (searching forwards) or
// leads to (searching backwards), `entered` whether that step enters a
// rule, and `steps` how many steps lie between it and where the search
// began.
struct Reached {
    int place;
    int item;
    bool follows;
    int link;
    bool entered;
    int steps;
};

// The items reached so far, each once, by the fewest steps found.
class ReachedItems {
public:
    explicit ReachedItems(const ExampleAutomaton &automaton)
        : items_(automaton.grammar().rule_items.size()) {}

    // The item's index when it is new or now reached in fewer steps,
    // otherwise -1.
    int add(const Reached &item) {
        const uint64_t key = ((static_cast<uint64_t>(item.place) * items_ + item.item) << 1) |
                             (item.follows ? 1 : 0);
        const auto [place, fresh] = seen_.emplace(key, static_cast<int>(list_.size()));
        if (fresh) {
            list_.push_back(item);
            return place->second;
        }
        Reached &known = list_[place->second];
        if (item.steps >= known.steps) return -1;
        known = item;
        return place->second;
    }
    const Reached &operator[](size_t k) const { return list_[k]; }
    size_t size() const { return list_.size(); }

private:
    const uint64_t items_;
    std::vector<Reached> list_;
    std::unordered_map<uint64_t, int> seen_;
};

// Breadth first from the start items along a path: the places are the
// positions between the symbols the path reads.  One search serves every
// item of `items`: breadth first, an item is never reached again in fewer
// steps, so each goal's path is the one a search for it alone would find,
// and the search ends when every goal is met or nothing more is reached.
std::vector<std::optional<ItemPath>> search_along(const ExampleAutomaton &automaton,
                                                  const TokenStarts &starts, const ItemPath &along,
                                                  const std::vector<int> &items, bool needs_token) {
    std::vector<std::optional<ItemPath>> found(items.size());
    const std::vector<int> states = path_states(along);
    std::vector<int> symbols;
    for (size_t k = 1; k < along.size(); ++k)
        if (!along[k].entered) symbols.push_back(automaton.symbol_at(along[k - 1].item));
    const int last = static_cast<int>(symbols.size());
    const int start = automaton.grammar().start_symbol;
    if (automaton.is_token(start)) return found;

    ReachedItems reached(automaton);
    size_t left = items.size();
    // (item, index in `items`), ascending, to find the goals an item meets.
    std::vector<std::pair<int, size_t>> goals;
    for (size_t g = 0; g < items.size(); ++g) goals.emplace_back(items[g], g);
    std::sort(goals.begin(), goals.end());
    auto path = [&](int goal) {
        ItemPath steps;
        for (int k = goal; k >= 0; k = reached[k].link)
            steps.push_back({states[reached[k].place], reached[k].item, reached[k].entered});
        return ItemPath(steps.rbegin(), steps.rend());
    };
    // Adds an item; true when every goal has been met.
    auto add = [&](const Reached &each) {
        const int index = reached.add(each);
        if (index < 0 || each.place != last || !(each.follows || !needs_token)) return left == 0;
        auto goal = std::lower_bound(goals.begin(), goals.end(), std::make_pair(each.item, size_t{0}));
        for (; goal != goals.end() && goal->first == each.item; ++goal)
            if (!found[goal->second]) {
                found[goal->second] = path(index);
                --left;
            }
        return left == 0;
    };
    const bool at_start = needs_token && starts.token() == 0;
    for (int rule : automaton.rules_of(start))
        if (add({0, automaton.rule_start(rule), at_start, -1, false, 0})) return found;
    for (size_t next = 0; next < reached.size(); ++next) {
        const Reached here = reached[next];
        const int symbol = automaton.symbol_at(here.item);
        if (Grammar::is_rule_end(symbol)) continue;
        const int link = static_cast<int>(next);
        const int steps = here.steps + 1;
        if (here.place < last && symbols[here.place] == symbol &&
            add({here.place + 1, here.item + 1, here.follows, link, false, steps}))
            return found;
        if (automaton.is_token(symbol)) continue;
        const bool follows = needs_token && token_follows(starts, automaton, here.item + 1, here.follows);
        for (int rule : automaton.rules_of(symbol))
            if (add({here.place, automaton.rule_start(rule), follows, link, true, steps})) return found;
    }
    return found;
}

// Backwards from `targets` to a start item in state 0, fewest steps first
// (the fewest symbols that lead from state 0 to an item's state are
// counted ahead, so the search heads for the start), so that only items
// that lead to a target are met.  An item with its dot after a symbol
// comes from the same item, dot before the symbol, in each state with a
// transition into its own; an item with its dot at the start comes from
// each item of its state with the rule's nonterminal after the dot.
std::optional<ItemPath> search_back(const ExampleAutomaton &automaton, const TokenStarts &starts,
                                    const std::vector<Reached> &targets, bool needs_token) {
    const int start = automaton.grammar().start_symbol;
    const bool at_start = needs_token && starts.token() == 0;
    ReachedItems reached(automaton);
    auto is_start = [&](const Reached &each) {
        return each.place == 0 && automaton.item_dot(each.item) == 0 &&
               automaton.rule_lhs(automaton.item_rule(each.item)) == start && each.follows == at_start;
    };
    auto path = [&](int first) {
        ItemPath steps;
        bool entered = false;
        for (int k = first; k >= 0; k = reached[k].link) {
            steps.push_back({reached[k].place, reached[k].item, entered});
            entered = reached[k].entered;
        }
        return steps;
    };
    // (estimate, fewer steps taken last, index), least first.
    using Open = std::tuple<int, int, int>;
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    auto add = [&](const Reached &each) {
        const int index = reached.add(each);
        if (index >= 0) open.emplace(each.steps + automaton.distance(each.place), -each.steps, index);
    };
    for (const Reached &target : targets) add(target);
    while (!open.empty()) {
        const auto [estimate, negative_steps, index] = open.top();
        open.pop();
        const Reached here = reached[index];
        if (here.steps != -negative_steps) continue;  // reached again in fewer steps
        if (is_start(here)) return path(index);
        const int steps = here.steps + 1;
        if (automaton.item_dot(here.item) > 0) {
            for (int state : automaton.predecessors(here.place))
                add({state, here.item - 1, here.follows, index, false, steps});
            continue;
        }
        const int symbol = automaton.rule_lhs(automaton.item_rule(here.item));
        for (int item : automaton.items_before(here.place, symbol))
            for (bool outer : {false, true}) {
                if (outer && !needs_token) continue;
                const bool follows = needs_token && token_follows(starts, automaton, item + 1, outer);
                if (follows == here.follows) add({here.place, item, outer, index, true, steps});
            }
    }
    return std::nullopt;
}

// The rules a path is inside, outermost first, each with the symbols the
// path read in it; the dot of each stands after those symbols.
struct PathFrame {
    int rule;
    std::vector<int> read;
};

std::vector<PathFrame> path_frames(const ExampleAutomaton &automaton, const ItemPath &path) {
    std::vector<PathFrame> frames = {{automaton.item_rule(path.front().item), {}}};
    for (size_t k = 1; k < path.size(); ++k) {
        if (path[k].entered)
            frames.push_back({automaton.item_rule(path[k].item), {}});
        else
            frames.back().read.push_back(automaton.symbol_at(path[k - 1].item));
    }
    return frames;
}

// The item just after the nonterminal at the frame's dot.
int item_after_dot(const ExampleAutomaton &automaton, const PathFrame &frame) {
    return automaton.rule_start(frame.rule) + static_cast<int>(frame.read.size()) + 1;
}

std::vector<DerivationPtr> leaves(const std::vector<int> &symbols) {
    std::vector<DerivationPtr> children;
    for (int symbol : symbols) children.push_back(derivation_leaf(symbol));
    return children;
}

void add_rest_leaves(const ExampleAutomaton &automaton, int item,
                     std::vector<DerivationPtr> &children) {
    for (int k = item; automaton.has_symbol_at(k); ++k)
        children.push_back(derivation_leaf(automaton.symbol_at(k)));
}

DerivationPtr derives_nothing(int symbol) { return derivation_phrase(symbol, -1, {}); }

// The shortest derivation of `symbol` whose first symbol is the token.
DerivationPtr starting_with_token(const ExampleAutomaton &automaton, const TokenStarts &starts,
                                  int symbol) {
    const auto [rule, position] = starts.first_step(symbol);
    std::vector<DerivationPtr> children;
    for (int k = 0; k < automaton.rule_length(rule); ++k) {
        const int each = automaton.symbol_at(automaton.rule_start(rule) + k);
        if (k < position)
            children.push_back(derives_nothing(each));
        else if (k > position || each == starts.token())
            children.push_back(derivation_leaf(each));
        else
            children.push_back(starting_with_token(automaton, starts, each));
    }
    return derivation_phrase(symbol, rule, std::move(children));
}

// The symbols after a reduced phrase: until the token is placed, they
// either derive nothing or bring the token first.
void add_rest_after_reduction(const ExampleAutomaton &automaton, const TokenStarts &starts,
                              int item, bool &placed, std::vector<DerivationPtr> &children) {
    const bool token_here = !placed && starts.rest_starts(item);
    for (int k = item; automaton.has_symbol_at(k); ++k) {
        const int symbol = automaton.symbol_at(k);
        if (placed) {
            children.push_back(derivation_leaf(symbol));
        } else if (token_here && starts.symbol_starts(symbol)) {
            children.push_back(symbol == starts.token()
                                   ? derivation_leaf(symbol)
                                   : starting_with_token(automaton, starts, symbol));
            placed = true;
        } else {
            children.push_back(derives_nothing(symbol));
        }
    }
}

int symbols_read(const std::vector<PathFrame> &frames) {
    int count = 0;
    for (const PathFrame &frame : frames) count += static_cast<int>(frame.read.size());
    return count;
}

}  // namespace

std::vector<int> path_states(const ItemPath &path) {
    std::vector<int> states = {path.front().state};
    for (size_t k = 1; k < path.size(); ++k)
        if (!path[k].entered) states.push_back(path[k].state);
    return states;
}

std::optional<ItemPath> lookahead_path(const ExampleAutomaton &automaton,
                                       const TokenStarts &starts, int state, int item) {
    return search_back(automaton, starts, {{state, item, true, -1, false, 0}}, true);
}

std::vector<std::optional<ItemPath>> paths_along(const ExampleAutomaton &automaton,
                                                 const TokenStarts &starts, const ItemPath &along,
                                                 const std::vector<int> &items, bool needs_token) {
    return search_along(automaton, starts, along, items, needs_token);
}

std::optional<ItemPath> context_path(const ExampleAutomaton &automaton, const TokenStarts &starts,
                                     int state, int symbol) {
    std::vector<Reached> targets;
    for (int item : automaton.items_before(state, symbol))
        targets.push_back({state, item, false, -1, false, 0});
    return search_back(automaton, starts, targets, false);
}

ExampleForm reduce_form(const ExampleAutomaton &automaton, const TokenStarts &starts,
                        const ItemPath &path) {
    const std::vector<PathFrame> frames = path_frames(automaton, path);
    const PathFrame &top = frames.back();
    DerivationPtr phrase =
        derivation_phrase(automaton.rule_lhs(top.rule), top.rule, leaves(top.read), true);
    bool placed = false;
    for (auto frame = frames.rbegin() + 1; frame != frames.rend(); ++frame) {
        std::vector<DerivationPtr> children = leaves(frame->read);
        children.push_back(phrase);
        add_rest_after_reduction(automaton, starts, item_after_dot(automaton, *frame), placed,
                                 children);
        phrase = derivation_phrase(automaton.rule_lhs(frame->rule), frame->rule, std::move(children));
    }
    if (!placed && starts.token() != 0) internal_error("reduce_form");
    ExampleForm form;
    form.phrase = phrase;
    form.dot = symbols_read(frames);
    form.end_of_input = starts.token() == 0;
    return form;
}

ExampleForm shift_form(const ExampleAutomaton &automaton, const ItemPath &path) {
    const std::vector<PathFrame> frames = path_frames(automaton, path);
    const PathFrame &top = frames.back();
    std::vector<DerivationPtr> children = leaves(top.read);
    add_rest_leaves(automaton, path.back().item, children);
    DerivationPtr phrase =
        derivation_phrase(automaton.rule_lhs(top.rule), top.rule, std::move(children), true);
    for (auto frame = frames.rbegin() + 1; frame != frames.rend(); ++frame) {
        std::vector<DerivationPtr> outer = leaves(frame->read);
        outer.push_back(phrase);
        add_rest_leaves(automaton, item_after_dot(automaton, *frame), outer);
        phrase = derivation_phrase(automaton.rule_lhs(frame->rule), frame->rule, std::move(outer));
    }
    ExampleForm form;
    form.phrase = phrase;
    form.dot = symbols_read(frames);
    return form;
}

void context_symbols(const ExampleAutomaton &automaton, const ItemPath &path,
                     std::vector<int> &before, std::vector<int> &after) {
    const std::vector<PathFrame> frames = path_frames(automaton, path);
    for (const PathFrame &frame : frames)
        before.insert(before.end(), frame.read.begin(), frame.read.end());
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
        for (int k = item_after_dot(automaton, *frame); automaton.has_symbol_at(k); ++k)
            after.push_back(automaton.symbol_at(k));
}

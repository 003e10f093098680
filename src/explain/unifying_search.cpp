#include "explain/unifying_search.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <unordered_set>

#include "support/diagnostics.h"

namespace {

// Costs of the steps: a symbol read after the conflict or taken before it
// costs more than a step of derivation, so that short examples come first.
constexpr int symbol_cost = 2;
constexpr int derive_cost = 1;
// Entering a rule of a nonterminal whose rule was just entered at the same
// place, with nothing read in between, only makes the derivation longer
// unless the extra symbols are needed; such a step costs more.
constexpr int repeat_cost = 6;
// Taking a symbol before the conflict through a state off the guiding way.
constexpr int detour_cost = 12;
// Entering a rule of a nonterminal that both sides could read as it is.
constexpr int expand_alike_cost = 8;
// The symbols that lead from the start of input to the state where the
// known symbols begin are counted ahead, so that examples needing little
// context come first.
constexpr int context_weight = 2;

// A rule one side is inside: its dot, the first position the search knows
// (the symbols before it lie before the conflict and have not been taken
// yet), the state at each known position and the phrase of each known
// symbol before the dot.
struct Frame {
    int rule = 0;
    int dot = 0;
    int known_from = 0;
    std::vector<int> states;              // states[k - known_from], k = known_from .. dot
    std::vector<DerivationPtr> children;  // children[k - known_from], k = known_from .. dot - 1
    bool conflict_item = false;
};
using FramePtr = std::shared_ptr<const Frame>;
using Stack = std::vector<FramePtr>;  // outermost first; only the first may be partly known

struct Configuration {
    Stack sides[2];
    int left_state = 0;           // the state where the known symbols begin
    int taken = 0;                // symbols taken before the conflict
    int read = 0;                 // symbols read after it
    bool second_entered = false;  // side 1 entered a rule since the last symbol read
    int cost = 0;
    // Per side, the symbols after its dots that cannot derive nothing (each
    // will be read), and the symbols before its first known one (each will
    // be taken); both sides read and take together.
    int ahead[2] = {0, 0};
    int before[2] = {0, 0};
};
using ConfigurationPtr = std::shared_ptr<const Configuration>;

// A step that many configurations may take at once is queued without
// making the configuration it leads to; that is made when it comes first.
enum class Step { none, take, enter, surround };

struct Queued {
    int priority;
    long order;
    ConfigurationPtr base;
    Step step;
    int side;
    int value;  // take: the state; enter: the rule; surround: the item
    int cost;   // of the configuration the step leads to
    // Cheapest first, the newest among equals.
    bool operator<(const Queued &other) const {
        return priority != other.priority ? priority > other.priority : order < other.order;
    }
};

class UnifyingSearch {
public:
    UnifyingSearch(const ExampleAutomaton &automaton, const TokenStarts &starts, int budget)
        : automaton_(automaton), starts_(starts), budget_(budget),
          leaves_(automaton.grammar().symbol_count) {}

    UnifyingExample run(const SearchStart &start) {
        guide_ = &start.guide;
        for (int item0 : start.items[0])
            for (int item1 : start.items[1]) {
                Configuration first;
                first.sides[0] = {conflict_frame(start.state, item0)};
                first.sides[1] = {conflict_frame(start.state, item1)};
                first.left_state = start.state;
                push(std::move(first));
            }
        while (!queue_.empty()) {
            if (spent() >= budget_) return ended(no_example(SearchOutcome::out_of_budget));
            const ConfigurationPtr here = pop();
            if (!seen_.insert(signature(*here)).second) continue;
            ++expanded_;
            if (auto example = unified(*here)) return ended(*example);
            expand(here);
        }
        return ended(no_example(SearchOutcome::none));
    }

private:
    int spent() const { return expanded_ + static_cast<int>(order_ / 16); }
    UnifyingExample ended(UnifyingExample example) const {
        example.spent = spent();
        return example;
    }

    FramePtr conflict_frame(int state, int item) const {
        auto frame = std::make_shared<Frame>();
        frame->rule = automaton_.item_rule(item);
        frame->dot = frame->known_from = automaton_.item_dot(item);
        frame->states = {state};
        frame->conflict_item = true;
        return frame;
    }

    bool complete(const Frame &frame) const {
        return frame.dot == automaton_.rule_length(frame.rule);
    }
    int next_item(const Frame &frame) const { return automaton_.rule_start(frame.rule) + frame.dot; }
    int next_symbol(const Frame &frame) const { return automaton_.symbol_at(next_item(frame)); }
    int lhs(const Frame &frame) const { return automaton_.rule_lhs(frame.rule); }
    // A side that has built one whole phrase from the state where the
    // known symbols begin.
    bool finished(const Stack &stack) const {
        return stack.size() == 1 && complete(*stack[0]) && stack[0]->known_from == 0;
    }
    DerivationPtr phrase_of(const Frame &frame) const {
        return derivation_phrase(lhs(frame), frame.rule, frame.children, frame.conflict_item);
    }
    const DerivationPtr &leaf(int symbol) {
        if (!leaves_[symbol]) leaves_[symbol] = derivation_leaf(symbol);
        return leaves_[symbol];
    }
    int go(int state, int symbol) const {
        const int target = automaton_.go(state, symbol);
        if (target < 0) internal_error("unifying_search");
        return target;
    }
    // The frame with its dot moved over the child's symbol.
    FramePtr advanced(const Frame &frame, const DerivationPtr &child) const {
        auto moved = std::make_shared<Frame>(frame);
        moved->states.push_back(go(frame.states.back(), child->symbol));
        moved->children.push_back(child);
        ++moved->dot;
        return moved;
    }

    std::optional<UnifyingExample> unified(const Configuration &here) const {
        if (!finished(here.sides[0]) || !finished(here.sides[1])) return std::nullopt;
        const Frame &first = *here.sides[0][0], &second = *here.sides[1][0];
        const int symbol = lhs(first);
        if (symbol != lhs(second)) return std::nullopt;
        // At the end of input the phrase must be the whole input.
        if (starts_.token() == 0 &&
            (here.left_state != 0 || symbol != automaton_.grammar().start_symbol))
            return std::nullopt;
        if (starts_.token() != 0 && here.read == 0) return std::nullopt;
        UnifyingExample example;
        example.outcome = SearchOutcome::found;
        example.phrases[0] = phrase_of(first);
        example.phrases[1] = phrase_of(second);
        if (same_derivation(example.phrases[0], example.phrases[1])) return std::nullopt;
        example.dot = here.taken;
        example.symbol = symbol;
        example.state = here.left_state;
        return example;
    }

    // A side whose rule is complete goes on first.  A side that has
    // finished a phrase either waits for the other or becomes part of a
    // larger phrase.  Otherwise both read the next symbol together, or a
    // side enters a rule of the nonterminal after its dot (side 0 before
    // side 1 between two reads, so each combination is made once).
    void expand(const ConfigurationPtr &here) {
        for (int side = 0; side < 2; ++side) {
            const Stack &stack = here->sides[side];
            if (complete(*stack.back()) && !finished(stack)) {
                if (stack.size() > 1)
                    reduce(*here, side);
                else
                    take_symbol_before(here);
                return;
            }
        }
        const bool done0 = finished(here->sides[0]), done1 = finished(here->sides[1]);
        if (done0 || done1) {
            for (int side = 0; side < 2; ++side)
                if (finished(here->sides[side])) enter_outer_rules(here, side);
            // While one side waits, the other can only finish by deriving
            // nothing: reading needs both.
            if (done0 != done1) enter_rules(here, done0 ? 1 : 0, true);
            return;
        }
        const int symbol0 = next_symbol(*here->sides[0].back());
        const int symbol1 = next_symbol(*here->sides[1].back());
        if (symbol0 == symbol1 && may_read(*here, symbol0)) read_symbol(*here, symbol0);
        if (!here->second_entered) enter_rules(here, 0, false);
        enter_rules(here, 1, false);
    }

    // The first symbol read after the conflict is its token; nothing is
    // read after the end of input.
    bool may_read(const Configuration &here, int symbol) const {
        return starts_.token() != 0 && (here.read > 0 || symbol == starts_.token());
    }

    void read_symbol(const Configuration &here, int symbol) {
        Configuration next = here;
        for (Stack &stack : next.sides) stack.back() = advanced(*stack.back(), leaf(symbol));
        ++next.read;
        next.second_entered = false;
        next.cost += symbol_cost;
        push(std::move(next));
    }

    void reduce(const Configuration &here, int side) {
        Configuration next = here;
        Stack &stack = next.sides[side];
        const DerivationPtr phrase = phrase_of(*stack.back());
        stack.pop_back();
        stack.back() = advanced(*stack.back(), phrase);
        next.cost += derive_cost;
        push(std::move(next));
    }

    // Whether the symbols from `item` on may come first after the
    // conflict: until something is read, they must begin with its token or
    // derive nothing.
    bool may_come_first(const Configuration &here, int item) const {
        return here.read > 0 || starts_.rest_starts(item) || automaton_.rest_nullable(item);
    }

    // A side enters a rule of the nonterminal after its dot.  When the
    // other side waits to read a token, only rules that can begin with it,
    // or derive nothing, can lead to reading together.
    void enter_rules(const ConfigurationPtr &here, int side, bool only_empty) {
        const Stack &stack = here->sides[side];
        const Frame &frame = *stack.back();
        const int symbol = next_symbol(frame);
        if (automaton_.is_token(symbol)) return;
        const Frame &other = *here->sides[1 - side].back();
        const int waiting = complete(other) ? -1 : next_symbol(other);
        for (int rule : automaton_.rules_of(symbol)) {
            const int start = automaton_.rule_start(rule);
            const bool empty = automaton_.rest_nullable(start);
            if (only_empty && !empty) continue;
            if (!may_come_first(*here, start)) continue;
            if (waiting >= 0 && automaton_.is_token(waiting) && !empty &&
                !automaton_.rest_begins_with(start, waiting))
                continue;
            int ahead[2] = {here->ahead[0], here->ahead[1]};
            ahead[side] += automaton_.rest_needed(start) - (automaton_.nullable(symbol) ? 0 : 1);
            const int cost = here->cost +
                             (repeats(stack.rbegin(), stack.rend(), rule) ? repeat_cost : derive_cost) +
                             (waiting == symbol ? expand_alike_cost : 0);
            queue_step(here, Step::enter, side, rule, cost,
                       priority(cost, ahead, here->before, here->left_state));
        }
    }

    // The side's outermost rule begins where the known symbols begin: it
    // becomes part of a rule of that state with its nonterminal after the
    // dot.
    void enter_outer_rules(const ConfigurationPtr &here, int side) {
        const Stack &stack = here->sides[side];
        const Frame &outer = *stack.front();
        for (int item : automaton_.items_before(here->left_state, lhs(outer))) {
            if (complete(outer) && !may_come_first(*here, item + 1)) continue;
            int ahead[2] = {here->ahead[0], here->ahead[1]};
            int before[2] = {here->before[0], here->before[1]};
            ahead[side] += automaton_.rest_needed(item + 1);
            before[side] = automaton_.item_dot(item);
            const bool repeated = before[side] == 0 &&
                                  repeats(stack.begin(), stack.end(), automaton_.item_rule(item));
            const int cost = here->cost + (repeated ? repeat_cost : derive_cost);
            queue_step(here, Step::surround, side, item, cost,
                       priority(cost, ahead, before, here->left_state));
        }
    }

    // Both sides take the same symbol before the known ones, through any
    // state that leads to the state where they begin.
    void take_symbol_before(const ConfigurationPtr &here) {
        for (int side = 0; side < 2; ++side)
            if (here->sides[side].front()->known_from == 0) {
                enter_outer_rules(here, side);
                return;
            }
        if (symbol_before(*here->sides[0].front()) != symbol_before(*here->sides[1].front())) return;
        // The guide's state before the one the known symbols begin in.
        const int guided = static_cast<int>(guide_->size()) - 2 - here->taken;
        const int before[2] = {here->before[0] - 1, here->before[1] - 1};
        for (int state : automaton_.predecessors(here->left_state)) {
            const bool on_guide = guided >= 0 && (*guide_)[guided] == state;
            const int cost = here->cost + symbol_cost + (on_guide ? 0 : detour_cost);
            queue_step(here, Step::take, 0, state, cost, priority(cost, here->ahead, before, state));
        }
    }
    int symbol_before(const Frame &frame) const {
        return automaton_.symbol_at(automaton_.rule_start(frame.rule) + frame.known_from - 1);
    }

    // Whether a frame from `frame` on, among those with nothing before
    // their dot, belongs to a rule of the same nonterminal as `rule`.
    template <class Iterator>
    bool repeats(Iterator frame, Iterator end, int rule) const {
        for (; frame != end && (*frame)->dot == 0; ++frame)
            if (lhs(**frame) == automaton_.rule_lhs(rule)) return true;
        return false;
    }

    // The configuration a queued step leads to.
    Configuration made(const Queued &queued) {
        Configuration next = *queued.base;
        Stack &stack = next.sides[queued.side];
        switch (queued.step) {
        case Step::none: break;
        case Step::take: {
            const int symbol = symbol_before(*stack.front());
            for (Stack &each : next.sides) {
                auto outer = std::make_shared<Frame>(*each.front());
                --outer->known_from;
                outer->states.insert(outer->states.begin(), queued.value);
                outer->children.insert(outer->children.begin(), leaf(symbol));
                each.front() = std::move(outer);
            }
            next.left_state = queued.value;
            ++next.taken;
            break;
        }
        case Step::enter: {
            auto entered = std::make_shared<Frame>();
            entered->rule = queued.value;
            entered->states = {stack.back()->states.back()};
            stack.push_back(std::move(entered));
            next.second_entered = next.second_entered || queued.side == 1;
            break;
        }
        case Step::surround: {
            auto around = std::make_shared<Frame>();
            around->rule = automaton_.item_rule(queued.value);
            around->dot = around->known_from = automaton_.item_dot(queued.value);
            around->states = {next.left_state};
            stack.insert(stack.begin(), std::move(around));
            break;
        }
        }
        return next;
    }

    // The cost so far, the fewest symbols still to be read and taken, and
    // the context the state where the known symbols begin needs.
    int priority(int cost, const int ahead[2], const int before[2], int left_state) const {
        return cost + symbol_cost * (std::max(ahead[0], ahead[1]) + std::max(before[0], before[1])) +
               context_weight * automaton_.distance(left_state);
    }

    void count_ahead(Configuration &here) const {
        for (int side = 0; side < 2; ++side) {
            const Stack &stack = here.sides[side];
            here.ahead[side] = automaton_.rest_needed(next_item(*stack.back()));
            for (size_t k = 0; k + 1 < stack.size(); ++k)
                here.ahead[side] += automaton_.rest_needed(next_item(*stack[k]) + 1);
            here.before[side] = stack.front()->known_from;
        }
    }

    void push(Configuration next) {
        count_ahead(next);
        const int rank = priority(next.cost, next.ahead, next.before, next.left_state);
        const int cost = next.cost;
        queue_step(std::make_shared<const Configuration>(std::move(next)), Step::none, 0, 0, cost, rank);
    }
    void queue_step(const ConfigurationPtr &base, Step step, int side, int value, int cost, int rank) {
        queue_.push({rank, order_++, base, step, side, value, cost});
    }
    ConfigurationPtr pop() {
        const Queued queued = queue_.top();
        queue_.pop();
        if (queued.step == Step::none) return queued.base;
        Configuration next = made(queued);
        next.cost = queued.cost;
        count_ahead(next);
        return std::make_shared<const Configuration>(std::move(next));
    }

    // What the rest of the search depends on; a configuration equal to one
    // already expanded adds nothing.
    static std::string signature(const Configuration &here) {
        std::string key;
        auto put = [&key](int value) { key.append(reinterpret_cast<const char *>(&value), sizeof value); };
        for (const Stack &stack : here.sides) {
            put(static_cast<int>(stack.size()));
            for (const FramePtr &frame : stack) {
                put(frame->rule);
                put(frame->dot);
                put(frame->known_from);
                for (int state : frame->states) put(state);
            }
        }
        put(here.read > 0);
        put(here.second_entered);
        return key;
    }

    const ExampleAutomaton &automaton_;
    const TokenStarts &starts_;
    const int budget_;
    int expanded_ = 0;
    const std::vector<int> *guide_ = nullptr;
    std::vector<DerivationPtr> leaves_;
    std::priority_queue<Queued> queue_;
    long order_ = 0;
    std::unordered_set<std::string> seen_;
};

}  // namespace

UnifyingExample find_unifying_example(const ExampleAutomaton &automaton,
                                      const TokenStarts &starts, const SearchStart &start,
                                      int budget) {
    return UnifyingSearch(automaton, starts, budget).run(start);
}

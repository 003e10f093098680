// The LR(0) automaton: states numbered in discovery order, found again by
// hashing their kernels, with their shifts and reductions; then the
// end-of-input states that complete a parse.
#include "automaton/lr0_states.h"

#include <algorithm>
#include <cstddef>

#include "automaton/closure.h"
#include "support/diagnostics.h"

namespace {

// The kernel hash table starts with this many buckets and doubles whenever
// it holds as many states as it has buckets.
constexpr size_t first_bucket_count = 1024;

uint64_t kernel_hash(const count_t *kernel, int size) {
    uint64_t h = static_cast<uint64_t>(size);
    for (int k = 0; k < size; ++k)
        h = (h ^ static_cast<uint32_t>(kernel[k])) * 0x9E3779B97F4A7C15u;
    return h ^ (h >> 29);
}

class StateBuilder {
public:
    StateBuilder(const Grammar &grammar, const Derivations &derivations, Lr0Automaton &automaton)
        : grammar_(grammar), automaton_(automaton),
          closure_(prepare_closure(grammar, derivations, grammar.item_count)) {
        allocate_state_work_areas();
    }

    void build() {
        create_initial_state();
        for (size_t current = 0; current < automaton_.states.size(); ++current) {
            const StateCore &state = automaton_.states[current];
            compute_closure(closure_, state.kernel.data(), state.kernel_size());
            const count_t number = static_cast<count_t>(current);
            record_reductions(number);
            collect_kernels();
            add_successor_states(number);
            if (!successor_symbols_.empty()) record_shifts(number);
        }
    }

    // Appends a state; every state, the added end states included, passes
    // the state limit here.
    count_t create_state(count_t symbol, const count_t *kernel, int size) {
        const count_t number = automaton_.state_count;
        count_up(automaton_.state_count, grammar_.source, "states");
        StateCore state;
        state.number = number;
        state.accessing_symbol = symbol;
        state.kernel.assign(kernel, kernel + size);
        automaton_.states.push_back(std::move(state));
        hash_link_.push_back(-1);
        state_hash_.push_back(0);
        return number;
    }

private:
    // Each symbol gets a region of kernel_area as large as its number of
    // right-hand-side occurrences: the most items any kernel reached by
    // that symbol can hold.
    void allocate_state_work_areas() {
        const int symbols = grammar_.symbol_count;
        std::vector<int> occurrences(symbols, 0);
        for (count_t i = 0; i < grammar_.item_count; ++i)
            if (Grammar::is_symbol(grammar_.rule_items[i])) ++occurrences[grammar_.rule_items[i]];
        kernel_begin_.resize(symbols);
        int position = 0;
        for (int x = 0; x < symbols; ++x) {
            kernel_begin_[x] = position;
            position += occurrences[x];
        }
        kernel_area_.assign(position, 0);
        kernel_end_.assign(symbols, -1);
        successor_symbols_.reserve(symbols);
        successor_numbers_.reserve(symbols);
        completed_rules_.reserve(grammar_.rule_count + 1);
        bucket_head_.assign(first_bucket_count, -1);
    }

    // State 0 has an empty kernel, which stands for the start symbol's
    // closure; it is not entered in the hash table.
    void create_initial_state() {
        automaton_.states.emplace_back();
        hash_link_.push_back(-1);
        state_hash_.push_back(0);
        automaton_.state_count = 1;
    }

    void record_reductions(count_t state) {
        completed_rules_.clear();
        for (int k = 0; k < closure_.closure_size; ++k) {
            const count_t entry = grammar_.rule_items[closure_.closure_items[k]];
            if (Grammar::is_rule_end(entry)) completed_rules_.push_back(Grammar::rule_ended_by(entry));
        }
        if (!completed_rules_.empty())
            automaton_.reduction_list.push_back(ReductionRecord{state, completed_rules_});
    }

    // One pass over the closure collects, per symbol after a dot, the
    // kernel of the successor on that symbol (ascending, as the closure is).
    void collect_kernels() {
        for (count_t x : successor_symbols_) kernel_end_[x] = -1;
        successor_symbols_.clear();
        for (int k = 0; k < closure_.closure_size; ++k) {
            const count_t item = closure_.closure_items[k];
            const count_t x = grammar_.rule_items[item];
            if (Grammar::is_rule_end(x)) continue;
            if (kernel_end_[x] < 0) {
                successor_symbols_.push_back(x);
                kernel_end_[x] = kernel_begin_[x];
            }
            kernel_area_[kernel_end_[x]++] = static_cast<count_t>(item + 1);
        }
    }

    void add_successor_states(count_t state) {
        std::sort(successor_symbols_.begin(), successor_symbols_.end());
        successor_numbers_.clear();
        for (count_t x : successor_symbols_) {
            // The state that state 0 reaches by the start symbol will shift
            // end of input to accept, so it is kept out of the hash table:
            // a state with the same kernel reached from elsewhere must not
            // accept, and becomes a state of its own.  So does its
            // successor on end of input (YYEOF after the start symbol in a
            // rule), which add_accept_states makes shift end of input again
            // to accept.
            if (state == 0 && x == grammar_.start_symbol) {
                accepting_state_ = create_state(x, kernel_of(x), kernel_size_of(x));
                successor_numbers_.push_back(accepting_state_);
            } else if (state == accepting_state_ && x == 0) {
                successor_numbers_.push_back(create_state(x, kernel_of(x), kernel_size_of(x)));
            } else {
                successor_numbers_.push_back(find_or_create_state(x));
            }
        }
    }

    const count_t *kernel_of(count_t symbol) const { return kernel_area_.data() + kernel_begin_[symbol]; }
    int kernel_size_of(count_t symbol) const { return kernel_end_[symbol] - kernel_begin_[symbol]; }

    count_t find_or_create_state(count_t symbol) {
        const count_t *kernel = kernel_of(symbol);
        const int size = kernel_size_of(symbol);
        const uint64_t hash = kernel_hash(kernel, size);
        for (int s = bucket_head_[bucket_of(hash)]; s != -1; s = hash_link_[s]) {
            const StateCore &state = automaton_.states[s];
            if (state_hash_[s] == hash && state.kernel_size() == size &&
                std::equal(kernel, kernel + size, state.kernel.begin()))
                return state.number;
        }
        const count_t number = create_state(symbol, kernel, size);
        state_hash_[number] = hash;
        enter_in_table(number);
        return number;
    }

    size_t bucket_of(uint64_t hash) const { return hash & (bucket_head_.size() - 1); }

    void enter_in_table(count_t state) {
        hashed_states_.push_back(state);
        if (hashed_states_.size() > bucket_head_.size()) {
            bucket_head_.assign(2 * bucket_head_.size(), -1);
            for (count_t s : hashed_states_) link_into_bucket(s);
        } else {
            link_into_bucket(state);
        }
    }

    void link_into_bucket(count_t state) {
        int &head = bucket_head_[bucket_of(state_hash_[state])];
        hash_link_[state] = head;
        head = state;
    }

    void record_shifts(count_t state) {
        automaton_.shift_list.push_back(ShiftRecord{state, successor_numbers_});
    }

    const Grammar &grammar_;
    Lr0Automaton &automaton_;
    count_t accepting_state_ = -1;  // state 0's successor on the start symbol
    Closure closure_;
    std::vector<count_t> kernel_area_;
    std::vector<int> kernel_begin_;
    std::vector<int> kernel_end_;   // -1: symbol not seen in this closure
    std::vector<count_t> successor_symbols_;
    std::vector<count_t> successor_numbers_;
    std::vector<count_t> completed_rules_;
    // The hash table of kernels: chains of states through hash_link_.
    // State 0 and the states added by add_accept_states are not in it.
    std::vector<int> bucket_head_;
    std::vector<int> hash_link_;       // per state: next state in its bucket
    std::vector<uint64_t> state_hash_; // per state: its kernel's hash
    std::vector<count_t> hashed_states_;
};

void add_start_state(Lr0Automaton &automaton, StateBuilder &builder, count_t start_symbol) {
    const count_t n = builder.create_state(start_symbol, nullptr, 0);
    automaton.shift_list.push_back(ShiftRecord{n, {static_cast<count_t>(n + 1)}});
}

// Makes `target` the first shift of `state`: the one on the lowest symbol.
void add_first_shift(std::vector<ShiftRecord> &shifts, count_t state, count_t target) {
    auto place = std::lower_bound(
        shifts.begin(), shifts.end(), state,
        [](const ShiftRecord &record, int number) { return record.number < number; });
    if (place != shifts.end() && place->number == state)
        place->shifts.insert(place->shifts.begin(), target);
    else
        shifts.insert(place, ShiftRecord{state, {target}});
}

// The state that `state` shifts end of input to, or -1.
count_t end_of_input_successor(const Lr0Automaton &automaton, count_t state) {
    auto place = std::lower_bound(
        automaton.shift_list.begin(), automaton.shift_list.end(), state,
        [](const ShiftRecord &record, int number) { return record.number < number; });
    if (place == automaton.shift_list.end() || place->number != state || place->shifts.empty())
        return -1;
    const count_t first = place->shifts.front();
    return automaton.states[first].accessing_symbol == 0 ? first : -1;
}

// Adds the states that end a parse: the state reached from state 0 by the
// start symbol shifts end of input to a new state, which shifts it again
// to final_state.  When state 0 has no transition on the start symbol
// (the start symbol is not left-recursive) that state is added too.
void add_accept_states(const Grammar &grammar, Lr0Automaton &automaton, StateBuilder &builder) {
    const count_t n = automaton.state_count;
    const count_t start = grammar.start_symbol;
    std::vector<ShiftRecord> &shifts = automaton.shift_list;

    if (shifts.empty()) {
        shifts.push_back(ShiftRecord{0, {n}});
        add_start_state(automaton, builder, start);
    } else {
        // States 1 .. k0 are the successors of state 0, in symbol order.
        const int k0 = shifts.front().shift_count();
        int k = 1;
        while (automaton.states[k].accessing_symbol < start && k < k0) ++k;
        if (automaton.states[k].accessing_symbol == start) {
            const count_t shifted_end = end_of_input_successor(automaton, k);
            if (shifted_end >= 0) {
                // A rule shifts end of input after the start symbol: the
                // state it reaches shifts end of input again to accept.
                automaton.final_state = builder.create_state(0, nullptr, 0);
                add_first_shift(shifts, shifted_end, automaton.final_state);
                return;
            }
            add_first_shift(shifts, static_cast<count_t>(k), n);
        } else {
            // The new entry goes directly after that of state k, the first
            // successor of state 0 whose symbol comes after the start
            // symbol (or the last successor), so it stays among the
            // transitions on nonterminals.
            std::vector<count_t> &first = shifts.front().shifts;
            first.insert(first.begin() + k, n);
            add_start_state(automaton, builder, start);
        }
    }

    const count_t m = builder.create_state(0, nullptr, 0);
    shifts.push_back(ShiftRecord{m, {static_cast<count_t>(m + 1)}});
    automaton.final_state = static_cast<count_t>(m + 1);
    builder.create_state(0, nullptr, 0);
}

}  // namespace

Lr0Automaton build_lr0_states(const Grammar &grammar, const Derivations &derivations) {
    Lr0Automaton automaton;
    // Without rule tables nothing was read, and there is no automaton.
    if (grammar.rule_items.empty()) return automaton;
    {
        StateBuilder builder(grammar, derivations, automaton);
        builder.build();
        add_accept_states(grammar, automaton, builder);
    }
    return automaton;
}

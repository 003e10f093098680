// LALR(1) look-ahead sets by the relations method: direct reads, the reads
// relation, includes and lookback, each closed by one traversal that merges
// strongly connected components.
#include "automaton/lalr.h"

#include <algorithm>
#include <cstddef>

#include "automaton/digraph.h"
#include "support/bitset.h"
#include "support/diagnostics.h"

namespace {

class LookaheadBuilder {
public:
    LookaheadBuilder(const Grammar &grammar, const Derivations &derivations,
                     const Lr0Automaton &automaton, LalrTables &tables, LookaheadScope scope)
        : grammar_(grammar), derivations_(derivations), automaton_(automaton), tables_(tables),
          scope_(scope) {}

    void build() {
        tables_.token_set_words = static_cast<count_t>(set_words(grammar_.token_count));
        fill_state_tables();
        compute_longest_rhs();
        mark_lookahead_states();
        build_goto_index();
        build_reads();
        build_includes_and_lookback();
        compute_lookaheads();
    }

private:
    void fill_state_tables() {
        const int states = automaton_.state_count;
        tables_.state_cores.assign(states, nullptr);
        tables_.state_symbol.assign(states, 0);
        tables_.state_shifts.assign(states, nullptr);
        tables_.state_reductions.assign(states, nullptr);
        for (const StateCore &state : automaton_.states) {
            tables_.state_cores[state.number] = &state;
            tables_.state_symbol[state.number] = state.accessing_symbol;
        }
        for (const ShiftRecord &record : automaton_.shift_list)
            tables_.state_shifts[record.number] = &record;
        for (const ReductionRecord &record : automaton_.reduction_list)
            tables_.state_reductions[record.number] = &record;
    }

    void compute_longest_rhs() {
        int run = 0;
        longest_rhs_ = 0;
        for (count_t i = 0; i < grammar_.item_count; ++i) {
            run = Grammar::is_symbol(grammar_.rule_items[i]) ? run + 1 : 0;
            longest_rhs_ = std::max(longest_rhs_, run);
        }
    }

    // A state needs look-ahead sets when it may reduce by more than one rule
    // or may either reduce or shift a token.  A state that shifts the error
    // token is never consistent, so that error recovery sees its actions.
    // With every_reduction, every state that reduces gets them.
    void mark_lookahead_states() {
        const int states = automaton_.state_count;
        tables_.state_consistent.assign(states, 0);
        has_lookaheads_.assign(states, 0);
        tables_.lookahead_start.assign(states + 1, 0);
        // Wider than count_t, so that the check sees a total past the limit.
        long long count = 0;
        for (int s = 0; s < states; ++s) {
            tables_.lookahead_start[s] = static_cast<count_t>(count);
            const ReductionRecord *reductions = tables_.state_reductions[s];
            const std::span<const count_t> shifts = token_shifts(grammar_, tables_, s);
            const bool needs =
                reductions && (reductions->reduction_count() > 1 || !shifts.empty());
            has_lookaheads_[s] = needs || (reductions && scope_ == LookaheadScope::every_reduction);
            if (has_lookaheads_[s]) {
                count += reductions->reduction_count();
                check_count(count, grammar_.source, "look-ahead sets");
            }
            const bool shifts_error = std::any_of(shifts.begin(), shifts.end(), [&](count_t target) {
                return tables_.state_symbol[target] == grammar_.error_token;
            });
            tables_.state_consistent[s] = !needs && !shifts_error;
        }
        tables_.lookahead_start[states] = static_cast<count_t>(count);
        tables_.lookahead_rule.clear();
        tables_.lookahead_rule.reserve(static_cast<size_t>(count));
        for (int s = 0; s < states; ++s)
            if (has_lookaheads_[s])
                for (count_t rule : tables_.state_reductions[s]->rules)
                    tables_.lookahead_rule.push_back(rule);
        lookback_head_.assign(static_cast<size_t>(count), -1);
    }

    template <class Visit>
    void for_each_goto_of(const ShiftRecord &record, Visit visit) {
        for (count_t target : state_gotos(grammar_, tables_, record.number)) visit(target);
    }

    void build_goto_index() {
        const int tokens = grammar_.token_count;
        const int nonterminals = grammar_.nonterminal_count;
        std::vector<int> per_symbol(nonterminals + 1, 0);
        count_t total = 0;
        for (const ShiftRecord &record : automaton_.shift_list)
            for_each_goto_of(record, [&](count_t target) {
                count_up(total, grammar_.source, "gotos");
                ++per_symbol[tables_.state_symbol[target] - tokens];
            });

        tables_.goto_count = total;
        tables_.goto_index.assign(nonterminals + 1, 0);
        std::vector<int> next_free(nonterminals, 0);
        int position = 0;
        for (int a = 0; a < nonterminals; ++a) {
            tables_.goto_index[a] = static_cast<count_t>(position);
            next_free[a] = position;
            position += per_symbol[a];
        }
        tables_.goto_index[nonterminals] = total;

        tables_.goto_source.assign(total, 0);
        tables_.goto_target.assign(total, 0);
        for (const ShiftRecord &record : automaton_.shift_list)
            for_each_goto_of(record, [&](count_t target) {
                const int g = next_free[tables_.state_symbol[target] - tokens]++;
                tables_.goto_source[g] = record.number;
                tables_.goto_target[g] = target;
            });
    }

    // Calls visit(token) for every token shifted right after goto i, and
    // visit_nullable(symbol, state) for every nullable nonterminal shifted
    // there, from `state`.
    template <class Token, class Nullable>
    void for_each_read(int i, Token visit, Nullable visit_nullable) const {
        const ShiftRecord *record = tables_.state_shifts[tables_.goto_target[i]];
        if (!record) return;
        for (count_t target : record->shifts) {
            const count_t symbol = tables_.state_symbol[target];
            if (symbol < grammar_.token_count)
                visit(symbol);
            else if (derivations_.nullable(symbol))
                visit_nullable(symbol, record->number);
        }
    }

    // The reads relation: goto i reads goto j when j leaves the state that
    // i goes to, on a nullable nonterminal.
    void build_reads() {
        const int gotos = tables_.goto_count;
        reads_.start.reserve(gotos + 1);
        for (int i = 0; i < gotos; ++i) {
            reads_.start.push_back(static_cast<int>(reads_.targets.size()));
            for_each_read(
                i, [](int) {},
                [&](int symbol, int state) {
                    reads_.targets.push_back(goto_number(grammar_, tables_, state, symbol));
                });
        }
        reads_.start.push_back(static_cast<int>(reads_.targets.size()));
    }

    // The spans of the read sets and of the follow sets, closed over the
    // relations as the sets will be.
    void compute_spans(SetSpans &read_spans, SetSpans &follow_spans) const {
        const int gotos = tables_.goto_count;
        read_spans.spans.resize(gotos);
        for (int i = 0; i < gotos; ++i) {
            WordSpan &span = read_spans.spans[i];
            for_each_read(
                i,
                [&](int token) {
                    const int w = token / set_word_bits;
                    span = span_union(span, WordSpan{w, w + 1});
                },
                [](int, int) {});
        }
        close_over_relation(reads_, read_spans);
        follow_spans = read_spans;
        close_over_relation(includes_, follow_spans);
    }

    // The read and follow sets are kept over the words they span when the
    // spans are narrow: on average no more words a set than a sparse set's
    // own record and its block of elements take.  When a grammar's sets
    // draw on tokens far apart, their spans are wide and they are kept as
    // sparse sets, which take what their elements take wherever the tokens
    // fall.
    void compute_lookaheads() {
        const int gotos = tables_.goto_count;
        SetSpans read_spans, follow_spans;
        compute_spans(read_spans, follow_spans);
        size_t follow_words = 0;
        for (const WordSpan &span : follow_spans.spans) follow_words += span.end - span.first;
        constexpr size_t narrow_words = 8;  // per set, on average
        if (follow_words <= narrow_words * static_cast<size_t>(gotos)) {
            close_sets(SpanSets(std::move(read_spans.spans)), SpanSets(std::move(follow_spans.spans)));
        } else {
            read_spans = SetSpans{};
            follow_spans = SetSpans{};
            close_sets(SparseSets(gotos, grammar_.token_count), SparseSets(gotos, grammar_.token_count));
        }
        reads_ = Relation{};
        includes_ = Relation{};
    }

    // Read sets: the tokens shifted right after each goto, and through the
    // reads relation those shifted after nullable nonterminals that follow.
    // Follow sets: the read sets closed over includes.  Each look-ahead set
    // is then the union of the follow sets of its entry's lookback gotos.
    template <class Sets>
    void close_sets(Sets read_sets, Sets follows) {
        const int gotos = tables_.goto_count;
        for (int i = 0; i < gotos; ++i)
            for_each_read(i, [&](int token) { read_sets.insert(i, token); }, [](int, int) {});
        close_over_relation(reads_, read_sets);
        for (int i = 0; i < gotos; ++i) follows.unite(i, read_sets, i);
        { const Sets released = std::move(read_sets); }
        close_over_relation(includes_, follows);
        collect_lookaheads(follows);
    }

    // The successor of `state` on `symbol`.  Entries are in ascending symbol
    // order except for the one entry that the accept states may insert in
    // state 0, so a failed binary search falls back to a scan.
    int find_successor(int state, int symbol) const {
        const ShiftRecord *record = tables_.state_shifts[state];
        if (!record) return -1;
        const std::vector<count_t> &entries = record->shifts;
        auto by_symbol = [&](count_t target, int x) { return tables_.state_symbol[target] < x; };
        auto found = std::lower_bound(entries.begin(), entries.end(), symbol, by_symbol);
        if (found != entries.end() && tables_.state_symbol[*found] == symbol) return *found;
        for (count_t target : entries)
            if (tables_.state_symbol[target] == symbol) return target;
        return -1;
    }

    // For every goto (p, A) and rule A -> X1 .. Xn: the lookback edge from
    // the state the path p X1 .. Xn ends in, and an includes edge to each
    // (path state before Xk, Xk) whose tail Xk+1 .. Xn is nullable.
    void build_includes_and_lookback() {
        const int gotos = tables_.goto_count;
        std::vector<count_t> path(longest_rhs_ + 1);
        // Edges of goto i: the gotos whose follow sets include goto i's.
        Relation edges;
        edges.start.reserve(gotos + 1);
        for (int i = 0; i < gotos; ++i) {
            edges.start.push_back(static_cast<int>(edges.targets.size()));
            const count_t p = tables_.goto_source[i];
            const count_t a = tables_.state_symbol[tables_.goto_target[i]];
            for (const count_t *r = derivations_.derivations(a); *r > 0; ++r) {
                const count_t *rhs = grammar_.rule_items.data() + grammar_.rule_rhs_start[*r];
                int length = 0;
                path[0] = p;
                for (; Grammar::is_symbol(rhs[length]); ++length) {
                    const int next = find_successor(path[length], rhs[length]);
                    if (next < 0) internal_error("build_includes_and_lookback");
                    path[length + 1] = static_cast<count_t>(next);
                }
                const count_t q = path[length];
                if (has_lookaheads_[q]) add_lookback_edge(q, *r, i);
                for (int k = length - 1; k >= 0 && rhs[k] >= grammar_.token_count; --k) {
                    edges.targets.push_back(goto_number(grammar_, tables_, path[k], rhs[k]));
                    if (!derivations_.nullable(rhs[k])) break;
                }
            }
        }
        edges.start.push_back(static_cast<int>(edges.targets.size()));
        includes_ = invert_relation(edges);
    }

    void add_lookback_edge(int state, int rule, int goto_number) {
        auto first = tables_.lookahead_rule.begin() + tables_.lookahead_start[state];
        auto last = tables_.lookahead_rule.begin() + tables_.lookahead_start[state + 1];
        auto found = std::lower_bound(first, last, rule);
        if (found == last || *found != rule) internal_error("add_lookback_edge");
        const int entry = static_cast<int>(found - tables_.lookahead_rule.begin());
        lookback_next_.push_back(lookback_head_[entry]);
        lookback_goto_.push_back(static_cast<count_t>(goto_number));
        lookback_head_[entry] = static_cast<int>(lookback_goto_.size()) - 1;
    }

    // j lists i, in ascending order of i, for every i that lists j.
    Relation invert_relation(const Relation &relation) const {
        const int n = tables_.goto_count;
        Relation inverse;
        inverse.start.assign(n + 1, 0);
        for (count_t j : relation.targets) ++inverse.start[j + 1];
        for (int j = 0; j < n; ++j) inverse.start[j + 1] += inverse.start[j];
        inverse.targets.assign(relation.targets.size(), 0);
        std::vector<int> fill(inverse.start.begin(), inverse.start.end() - 1);
        for (int i = 0; i < n; ++i)
            for (int e = relation.start[i]; e < relation.start[i + 1]; ++e)
                inverse.targets[fill[relation.targets[e]]++] = static_cast<count_t>(i);
        return inverse;
    }

    // Stores each entry's look-ahead tokens in ascending order.
    template <class Sets>
    void collect_lookaheads(const Sets &follows) {
        const int entries = static_cast<int>(lookback_head_.size());
        tables_.lookahead_token_start.assign(1, 0);
        tables_.lookahead_token_start.reserve(static_cast<size_t>(entries) + 1);
        // An entry's lookbacks share most of their tokens; each token is
        // taken once, as `seen` tells, and `seen` is cleared after.
        std::vector<uint8_t> seen(static_cast<size_t>(grammar_.token_count));
        for (int e = 0; e < entries; ++e) {
            std::vector<count_t> tokens;
            for (int node = lookback_head_[e]; node != -1; node = lookback_next_[node])
                follows.for_each_element_of(lookback_goto_[node], [&](int token) {
                    if (!seen[token]) {
                        seen[token] = 1;
                        tokens.push_back(static_cast<count_t>(token));
                    }
                });
            for (count_t token : tokens) seen[token] = 0;
            check_count(static_cast<long long>(tables_.lookahead_tokens.size() + tokens.size()),
                        grammar_.source, "look-ahead tokens");
            tables_.add_lookahead_set(std::move(tokens));
        }
        lookback_head_.clear();
        lookback_next_.clear();
        lookback_goto_.clear();
    }

    const Grammar &grammar_;
    const Derivations &derivations_;
    const Lr0Automaton &automaton_;
    LalrTables &tables_;
    int longest_rhs_ = 0;
    Relation reads_;
    Relation includes_;
    // Lookback lists: per look-ahead entry a chain of nodes.
    const LookaheadScope scope_;
    // Per state: whether its reductions get look-ahead sets.
    std::vector<uint8_t> has_lookaheads_;
    std::vector<int> lookback_head_;
    std::vector<int> lookback_next_;
    std::vector<count_t> lookback_goto_;
};

}  // namespace

LalrTables build_lalr_lookaheads(const Grammar &grammar, const Derivations &derivations,
                                 const Lr0Automaton &automaton, LookaheadScope scope) {
    LalrTables tables;
    if (automaton.state_count == 0) return tables;  // nothing was read
    LookaheadBuilder(grammar, derivations, automaton, tables, scope).build();
    return tables;
}

count_t goto_number(const Grammar &grammar, const LalrTables &tables, int state, int symbol) {
    const int a = symbol - grammar.token_count;
    int low = tables.goto_index[a];
    int high = tables.goto_index[a + 1] - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int source = tables.goto_source[middle];
        if (source == state) return static_cast<count_t>(middle);
        if (source < state)
            low = middle + 1;
        else
            high = middle - 1;
    }
    internal_error("goto_number");
}

namespace {

// The index of the first transition on a nonterminal in the record.
size_t first_goto(const Grammar &grammar, const LalrTables &tables,
                  const std::vector<count_t> &shifts) {
    size_t k = 0;
    while (k < shifts.size() && grammar.is_token(tables.state_symbol[shifts[k]])) ++k;
    return k;
}

}  // namespace

std::span<const count_t> token_shifts(const Grammar &grammar, const LalrTables &tables, int state) {
    const ShiftRecord *record = tables.state_shifts[state];
    if (!record) return {};
    return std::span<const count_t>(record->shifts).first(first_goto(grammar, tables, record->shifts));
}

std::span<const count_t> state_gotos(const Grammar &grammar, const LalrTables &tables, int state) {
    const ShiftRecord *record = tables.state_shifts[state];
    if (!record) return {};
    return std::span<const count_t>(record->shifts).subspan(first_goto(grammar, tables, record->shifts));
}

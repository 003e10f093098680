// The LALR(1) look-ahead sets checked against an independent computation:
// the canonical LR(1) automaton, built item by item, with states of equal
// LR(0) core merged.  Slow and simple, for small grammars only.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "support/bitset.h"
#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "support/grammar_builder.h"

using test_support::build_grammar;

namespace {

// A grammar seen as plain rules; rule 0 is the added S' -> start.
struct PlainGrammar {
    // Symbols numbered below `tokens` are tokens and the rest up to `symbols` are nonterminals, so
    // one comparison with `tokens` tells them apart.
    int tokens = 0, symbols = 0;
    std::vector<int> lhs;
    std::vector<std::vector<int>> rhs;
};

PlainGrammar plain(const Grammar &g) {
    PlainGrammar p;
    p.tokens = g.token_count;
    p.symbols = g.symbol_count;
    p.lhs.push_back(-1);
    p.rhs.push_back({g.start_symbol});
    for (int r = 1; r <= g.rule_count; ++r) {
        p.lhs.push_back(g.rule_lhs[r]);
        std::vector<int> body;
        for (int i = g.rule_rhs_start[r]; Grammar::is_symbol(g.rule_items[i]); ++i) body.push_back(g.rule_items[i]);
        p.rhs.push_back(body);
    }
    return p;
}

// Both vectors are indexed by symbol number, tokens included, so a rule body can be walked without
// asking what kind of symbol comes next. A token is not nullable and has itself as its FIRST set.
struct FirstSets {
    std::vector<bool> nullable;
    std::vector<std::set<int>> first;
};

// Repeats passes over the rules until one adds nothing; the sets only grow, so this ends. With "S
// : A b" and "A :", pass 1 stops at A, which is not yet known to be nullable, and then marks it;
// pass 2 steps over A and puts b into FIRST of S; pass 3 changes nothing.
FirstSets first_sets(const PlainGrammar &p) {
    FirstSets f;
    f.nullable.assign(p.symbols, false);
    f.first.assign(p.symbols, {});
    for (int t = 0; t < p.tokens; ++t) f.first[t] = {t};
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t r = 1; r < p.lhs.size(); ++r) {
            const int a = p.lhs[r];
            bool all_nullable = true;
            for (int x : p.rhs[r]) {
                // In a left-recursive rule x equals a and the set is inserted into itself. That is
                // harmless while iterating, because each element is already there.
                for (int t : f.first[x]) changed |= f.first[a].insert(t).second;
                if (!f.nullable[x]) {
                    all_nullable = false;
                    break;
                }
            }
            // An empty body reaches this line with all_nullable still true. Setting `changed` as
            // well forces another pass, since rules already visited may now see past this symbol.
            if (all_nullable && !f.nullable[a]) f.nullable[a] = changed = true;
        }
    }
    return f;
}

// rule, dot, look-ahead token; -1 stands for "no token" and marks the
// LR(0) item.
using Item = std::tuple<int, int, int>;
using ItemSet = std::set<Item>;
using Core = std::set<std::pair<int, int>>;

// Takes the kernel by value and grows it into the closure. An item enters the work list just once,
// when it is first inserted, so cycles such as A : B, B : A end. From S : a . A d with look-ahead
// 0 and the rule A : c it predicts A : . c with look-ahead d, plus the marker item.
ItemSet lr1_closure(const PlainGrammar &p, const FirstSets &f, ItemSet items) {
    std::vector<Item> work(items.begin(), items.end());
    while (!work.empty()) {
        auto [r, d, la] = work.back();
        work.pop_back();
        // A completed item or a dot before a token predicts nothing. The size test comes first
        // because it guards the access to the symbol after the dot.
        if (d >= static_cast<int>(p.rhs[r].size()) || p.rhs[r][d] < p.tokens) continue;
        // Look-aheads of the predicted items: FIRST of the rest, then la.
        std::set<int> next;
        // Stays true when nothing follows the predicted nonterminal, so that `la` is then passed
        // on unchanged. A token in the rest is not nullable and ends the walk.
        bool rest_nullable = true;
        for (size_t k = d + 1; k < p.rhs[r].size() && rest_nullable; ++k) {
            next.insert(f.first[p.rhs[r][k]].begin(), f.first[p.rhs[r][k]].end());
            rest_nullable = f.nullable[p.rhs[r][k]];
        }
        if (rest_nullable) next.insert(la);
        // The marker -1 keeps every LR(0) item present, also where no
        // token can follow (in rules that never derive a token string).
        next.insert(-1);
        for (size_t q = 1; q < p.lhs.size(); ++q)
            if (p.lhs[q] == p.rhs[r][d])
                for (int t : next)
                    if (items.insert({static_cast<int>(q), 0, t}).second)
                        work.push_back({static_cast<int>(q), 0, t});
    }
    return items;
}

// Kernel core (items with the dot moved, and the added start items) ->
// rule -> the merged look-aheads of its completed item.
using MergedLookaheads = std::map<Core, std::map<int, std::set<int>>>;

// Explores the LR(1) states breadth first, with `kernels` serving as both the state list and the
// queue. States that differ only in look-aheads stay separate here, and their results are united
// under the shared core. In "reduce/reduce after merging", the state after a c reduces rule 5 on d
// and rule 6 on e, the one after b c the reverse; merged, both rules get {d, e}.
MergedLookaheads canonical_lalr(const Grammar &g) {
    const PlainGrammar p = plain(g);
    const FirstSets f = first_sets(p);
    std::map<ItemSet, int> known;  // by kernel
    // The added rule with the dot at its start, once with the LR(0) marker and once with token 0,
    // the end of input that may follow the start symbol.
    std::vector<ItemSet> kernels = {{{0, 0, -1}, {0, 0, 0}}};
    known[kernels[0]] = 0;
    MergedLookaheads merged;
    for (size_t s = 0; s < kernels.size(); ++s) {
        const ItemSet kernel = kernels[s];
        const ItemSet items = lr1_closure(p, f, kernel);
        Core core;
        for (auto [r, d, la] : kernel) core.insert({r, d});
        // The lookup creates the entry even when the state completes no rule, so the keys of
        // `merged` are the full set of LR(0) cores. The comparison of automata relies on this.
        auto &rules = merged[core];
        std::map<int, ItemSet> successors;
        for (auto [r, d, la] : items) {
            if (d == static_cast<int>(p.rhs[r].size())) {
                // Completing rule 0 means accepting, not reducing, and the marker is not a token.
                // A rule completed with the marker alone therefore gets no entry, which the
                // comparison reads as an empty set.
                if (r != 0 && la >= 0) rules[r].insert(la);
            } else {
                // Marker items move along with the others, so a successor keeps its whole core
                // even where an item has no real look-ahead.
                successors[p.rhs[r][d]].insert({r, d + 1, la});
            }
        }
        // Emplacing fails for a kernel already known, and only a new one is queued. The outer loop
        // rereads the size and so reaches the kernels appended here.
        for (auto &[x, next] : successors)
            if (known.emplace(next, static_cast<int>(kernels.size())).second) kernels.push_back(next);
    }
    return merged;
}

struct Built {
    Grammar grammar;
    Derivations derivations;
    Lr0Automaton automaton;
    LalrTables tables;
};

// Expects b.grammar to be filled in. Each step reads what the earlier ones produced, so the order
// is fixed: nullability needs the rule lists, and the look-aheads need the nullable symbols and
// the automaton.
void build_all(Built &b) {
    b.derivations = set_derivations(b.grammar);
    set_nullable(b.grammar, b.derivations);
    b.automaton = build_lr0_states(b.grammar, b.derivations);
    b.tables = build_lalr_lookaheads(b.grammar, b.derivations, b.automaton);
}

// Our states' kernels in the canonical form: (rule, dot) pairs, with the
// added start item in state 0 and in the state that state 0 reaches by the
// start symbol (which no other state shares).
std::map<int, Core> our_cores(const Built &b) {
    const Grammar &g = b.grammar;
    std::vector<int> rule_of(g.item_count + 1, 0);
    for (int i = g.item_count - 1, r = 0; i >= 0; --i) {
        if (Grammar::is_rule_end(g.rule_items[i])) r = Grammar::rule_ended_by(g.rule_items[i]);
        rule_of[i] = r;
    }
    std::map<int, Core> cores;
    const int end_states = 2;
    for (int s = 0; s < b.automaton.state_count - end_states; ++s) {
        Core core;
        for (count_t item : b.automaton.states[s].kernel) {
            const int r = rule_of[item];
            core.insert({r, item - g.rule_rhs_start[r]});
        }
        if (s == 0) core.insert({0, 0});
        cores[s] = core;
    }
    for (count_t target : b.automaton.shift_list.front().shifts)
        if (b.automaton.states[target].accessing_symbol == g.start_symbol) cores[target].insert({0, 1});
    return cores;
}

std::set<int> tokens_of(std::span<const count_t> set) {
    return std::set<int>(set.begin(), set.end());
}

// Returns the number of look-ahead sets compared.
int compare_with_canonical(const Grammar &grammar, const std::string &name) {
    Built b;
    b.grammar = grammar;
    build_all(b);
    const MergedLookaheads canonical = canonical_lalr(b.grammar);
    const std::map<int, Core> cores = our_cores(b);

    // The LR(0) automaton itself: the same cores, once each.
    std::set<Core> ours;
    for (auto &[s, core] : cores) EXPECT_TRUE(ours.insert(core).second) << name << " state " << s;
    std::set<Core> theirs;
    for (auto &[core, rules] : canonical) theirs.insert(core);
    EXPECT_EQ(ours, theirs) << name;

    int compared = 0;
    const LalrTables &t = b.tables;
    for (auto &[s, core] : cores) {
        auto found = canonical.find(core);
        if (found == canonical.end()) continue;
        for (int e = t.lookahead_start[s]; e < t.lookahead_start[s + 1]; ++e) {
            const int rule = t.lookahead_rule[e];
            auto expected = found->second.find(rule);
            const std::set<int> want = expected == found->second.end() ? std::set<int>{} : expected->second;
            EXPECT_EQ(tokens_of(t.lookahead_set(e)), want)
                << name << ": state " << s << " rule " << rule;
            ++compared;
        }
    }
    return compared;
}

}  // namespace

TEST(CanonicalCheck, NamedGrammars) {
    struct Case {
        std::string name;
        std::vector<std::string> tokens, rules;
    };
    // In the first grammar the state after L holds S : L . = R and R : L . with $ as the sole
    // look-ahead of the reduction, although = can follow R elsewhere, as in * R = R. A set built
    // from FOLLOW would wrongly contain =.
    const std::vector<Case> cases = {
        {"LALR but not SLR", {"=", "*", "id"}, {"S : L = R", "S : R", "L : * R", "L : id", "R : L"}},
        {"nullable tails",
         {"a", "b", "c", "d"},
         {"S : A B C d", "S : a C", "A : a", "A :", "B : b", "B :", "C : c C", "C :", "S : B S"}},
        {"A -> B, B -> A",
         {"x", "y", "z", "w"},
         {"S : A x", "S : B y", "S : z A w", "A : B", "B : A", "A : z", "B : w"}},
        {"expression with precedence",
         {"+", "-", "*", "/", "^", "(", ")", "id"},
         {"E : E + E", "E : E - E", "E : E * E", "E : E / E", "E : E ^ E", "E : - E",
          "E : ( E )", "E : id"}},
        {"dangling else",
         {"if", "then", "else", "other", "e"},
         {"S : if E then S", "S : if E then S else S", "S : other", "E : e"}},
        {"empty rules and nullable chains",
         {"a", "b", "c"},
         {"S : A B c", "S : A S b", "A : B", "A : a", "B : C", "B :", "C : D D", "D :"}},
        {"reduce/reduce after merging",
         {"a", "b", "c", "d", "e"},
         {"S : a A d", "S : b B d", "S : a B e", "S : b A e", "A : c", "B : c"}},
        {"includes cycle through right recursion",
         {"x", "y", ";"},
         {"P : L", "L : S", "L : S ; L", "S : x T", "T : y T", "T :", "S :"}},
        {"error token", {";", "x"}, {"S : S x ;", "S : error ;", "S :", "S : S error"}},
        {"empty action rules", {"a", "b"}, {"S : M1 a M2 b", "S : M1 a", "M1 :", "M2 :", "S : S M2 S"}},
        {"left and right recursion", {"a", "b"}, {"S : S a", "S : a S b", "S :"}},
        {"cycle A -> A", {"x"}, {"S : S", "S : x"}},
    };
    for (const Case &c : cases) EXPECT_GT(compare_with_canonical(build_grammar({c.tokens, c.rules, {}}), c.name), 0) << c.name;
}

namespace {

// Random grammars of up to four tokens and seven nonterminals, compared
// with the canonical automaton; returns the number of look-ahead sets
// compared.  With `filler` unused tokens before each used one, the used
// tokens lie words apart, as in a grammar with many tokens whose sets draw
// on tokens far apart: their sets are then kept sparse.
int compare_random_grammars(unsigned seed, int filler) {
    std::mt19937 random(seed);
    int compared = 0;
    for (int round = 0; round < 1000; ++round) {
        const int tokens = 1 + static_cast<int>(random() % 4);
        const int nonterminals = 1 + static_cast<int>(random() % 7);
        const int rules = nonterminals + static_cast<int>(random() % 9);
        std::vector<std::string> token_names, rule_texts;
        for (int t = 0; t < tokens; ++t) {
            for (int f = 0; f < filler; ++f)
                token_names.push_back("f" + std::to_string(t) + "_" + std::to_string(f));
            token_names.push_back("t" + std::to_string(t));
        }
        for (int r = 0; r < rules; ++r) {
            // Every nonterminal gets a rule first, so all are numbered by
            // their left-hand side in order.
            const int lhs = r < nonterminals ? r : static_cast<int>(random() % nonterminals);
            std::string text = "N" + std::to_string(lhs) + " :";
            const int length = static_cast<int>(random() % 4);
            for (int k = 0; k < length; ++k) {
                const int x = static_cast<int>(random() % (tokens + nonterminals));
                // t0 stands for the error token in every other grammar.
                if (x == 0 && round % 2)
                    text += " error";
                else
                    text += x < tokens ? " t" + std::to_string(x) : " N" + std::to_string(x - tokens);
            }
            rule_texts.push_back(text);
        }
        compared += compare_with_canonical(build_grammar({token_names, rule_texts, {}}),
                                           "random grammar " + std::to_string(round));
        if (::testing::Test::HasFailure()) {
            for (auto &r : rule_texts) ADD_FAILURE() << r;
            break;
        }
    }
    return compared;
}

}  // namespace

// The random grammars must exercise the look-ahead sets, not only
// consistent states.
TEST(CanonicalCheck, RandomSmallGrammars) { EXPECT_GT(compare_random_grammars(20261222, 0), 300); }

TEST(CanonicalCheck, RandomGrammarsWithTokensFarApart) {
    EXPECT_GT(compare_random_grammars(20270101, 1000), 300);
}

// The -v listing, one state at a time.
#include "output/listing.h"

#include "support/diagnostics.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

class Listing {
public:
    Listing(const Grammar &grammar, const LalrTables &tables, const ResolvedActions &actions,
            FILE *out, const LalrTables *every_lookahead = nullptr)
        : grammar_(grammar), tables_(tables), actions_(actions), out_(out),
          every_lookahead_(every_lookahead ? *every_lookahead : tables) {}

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

    // The full listing's state: every item of the closure, then the
    // actions, then the precedence decisions taken in the state.
    void print_full_state(int s) {
        std::fprintf(out_, "\n\nstate %d\n\n", s);
        print_closure(s);
        print_actions(s);
        print_precedence_decisions(s);
    }

    // "rules:" and one line per rule, numbered as the listing names them.
    void print_rules() {
        std::fputs("rules:\n", out_);
        for (int rule = 1; rule <= grammar_.rule_count; ++rule) {
            std::fprintf(out_, "  %4d  %s  -> ", rule, lhs_name(rule));
            const count_t *symbol = &grammar_.rule_items[grammar_.rule_rhs_start[rule]];
            if (Grammar::is_rule_end(*symbol)) std::fputs(" /* empty */", out_);
            for (; Grammar::is_symbol(*symbol); ++symbol) std::fprintf(out_, " %s", name(*symbol));
            std::fputc('\n', out_);
        }
    }

private:
    const char *name(int symbol) const { return grammar_.symbol_names[symbol].c_str(); }
    const char *lhs_name(int rule) const { return name(grammar_.rule_lhs[rule]); }

    void print_core(int s) {
        const StateCore *core = tables_.state_cores[s];
        if (!core || core->kernel.empty()) return;
        const std::vector<count_t> &items = grammar_.rule_items;
        for (count_t item : core->kernel) {
            int end = item;
            while (Grammar::is_symbol(items[end])) ++end;
            const int rule = Grammar::rule_ended_by(items[end]);
            std::fprintf(out_, "    %s  ->  ", lhs_name(rule));
            for (int i = grammar_.rule_rhs_start[rule]; i < item; ++i)
                std::fprintf(out_, "%s ", name(items[i]));
            std::fputc('.', out_);
            for (int i = item; Grammar::is_symbol(items[i]); ++i) std::fprintf(out_, " %s", name(items[i]));
            std::fprintf(out_, "   (%d)\n", rule);
        }
        std::fputc('\n', out_);
    }

    // The kernel and every item its nonterminals after the dot bring in,
    // ascending; state 0's kernel is the start symbol's rules.  A completed
    // item shows the tokens on which its rule is reduced: its look-ahead
    // set.
    void print_closure(int s) {
        const std::vector<int> items = closure_items(s);
        if (items.empty()) return;
        for (int item : items) {
            const int rule = item_rule(item);
            std::fprintf(out_, "    %s  ->  ", lhs_name(rule));
            for (int i = grammar_.rule_rhs_start[rule]; i < item; ++i)
                std::fprintf(out_, "%s ", name(grammar_.rule_items[i]));
            std::fputc('.', out_);
            for (int i = item; Grammar::is_symbol(grammar_.rule_items[i]); ++i)
                std::fprintf(out_, " %s", name(grammar_.rule_items[i]));
            std::fprintf(out_, "   (%d)", rule);
            if (Grammar::is_rule_end(grammar_.rule_items[item])) print_lookaheads(s, rule);
            std::fputc('\n', out_);
        }
        std::fputc('\n', out_);
    }

    std::vector<int> closure_items(int s) const {
        const StateCore *core = tables_.state_cores[s];
        std::vector<int> work;
        if (core && !core->kernel.empty())
            work.assign(core->kernel.begin(), core->kernel.end());
        else if (s == 0)
            for (int rule = 1; rule <= grammar_.rule_count; ++rule)
                if (grammar_.rule_lhs[rule] == grammar_.start_symbol)
                    work.push_back(grammar_.rule_rhs_start[rule]);
        std::vector<char> have(grammar_.rule_items.size(), 0);
        for (int item : work) have[item] = 1;
        for (size_t k = 0; k < work.size(); ++k) {
            const int symbol = grammar_.rule_items[work[k]];
            if (grammar_.is_token(symbol)) continue;
            for (int rule = 1; rule <= grammar_.rule_count; ++rule) {
                const int start = grammar_.rule_rhs_start[rule];
                if (grammar_.rule_lhs[rule] == symbol && !have[start]) {
                    have[start] = 1;
                    work.push_back(start);
                }
            }
        }
        std::sort(work.begin(), work.end());
        return work;
    }

    int item_rule(int item) const {
        while (Grammar::is_symbol(grammar_.rule_items[item])) ++item;
        return Grammar::rule_ended_by(grammar_.rule_items[item]);
    }

    // The look-ahead tokens of a completed item, from the sets made for
    // every reduction (a state that reduces whatever comes has them too).
    void print_lookaheads(int s, int rule) {
        const LalrTables &sets = every_lookahead_;
        for (int entry = sets.lookahead_start[s]; entry < sets.lookahead_start[s + 1]; ++entry) {
            if (sets.lookahead_rule[entry] != rule) continue;
            std::fputs("  look-ahead:", out_);
            for (count_t token : sets.lookahead_set(entry)) std::fprintf(out_, " %s", name(token));
            return;
        }
        internal_error("print_lookaheads");
    }

    // One line per conflict that precedence settled in the state: the
    // rule's precedence against the token's, and what that decided.
    void print_precedence_decisions(int s) {
        bool any = false;
        for (const SettledConflict &settled : actions_.settled) {
            if (settled.state != s) continue;
            any = true;
            const int rule = settled.rule, token = settled.token;
            std::fprintf(out_, "    precedence: rule %d (%s) has %d, %s has %d%s: %s\n", rule,
                         lhs_name(rule), static_cast<int>(grammar_.rule_precedence[rule]), name(token),
                         static_cast<int>(grammar_.symbol_precedence[token]),
                         associativity(rule, token), outcome_text(settled.outcome));
        }
        if (any) std::fputc('\n', out_);
    }

    // The associativity that decided a tie, as words after the levels.
    const char *associativity(int rule, int token) const {
        if (grammar_.rule_precedence[rule] != grammar_.symbol_precedence[token]) return "";
        switch (grammar_.symbol_assoc[token]) {
        case Assoc::left: return ", %left";
        case Assoc::right: return ", %right";
        case Assoc::nonassoc: return ", %nonassoc";
        default: return "";
        }
    }
    static const char *outcome_text(SettledAs outcome) {
        switch (outcome) {
        case SettledAs::reduce: return "reduce";
        case SettledAs::shift: return "shift";
        case SettledAs::error: return "error";
        }
        return "";
    }

    void print_actions(int s) {
        const ReductionRecord *reductions = tables_.state_reductions[s];
        if (!tables_.state_shifts[s] && !reductions) {
            std::fputs("    NO ACTIONS\n", out_);
            return;
        }
        print_shifts(s);
        print_errors(s);
        if (reductions) {
            // The rule of the state's yydefact entry, 0 for none.
            const count_t default_rule = actions_.default_rule[s];
            if (!actions_.by_lookahead[s])
                print_default(default_rule, "\n\n");
            else
                print_reductions(s, *reductions, default_rule);
        }
        const std::span<const count_t> gotos = state_gotos(grammar_, tables_, s);
        if (!gotos.empty()) print_gotos(gotos);
    }

    // The token shifts precedence kept; the blank line after them comes
    // whenever the automaton has token shifts there.
    void print_shifts(int s) {
        for (const TokenAction &action : actions_.actions(s))
            if (action.is_shift())
                std::fprintf(out_, "    %-4s\tshift  %d\n", name(action.token), action.target());
        if (!token_shifts(grammar_, tables_, s).empty()) std::fputc('\n', out_);
    }

    void print_errors(int s) {
        bool any = false;
        for (const TokenAction &action : actions_.actions(s)) {
            if (!action.is_error()) continue;
            any = true;
            if (action.token != 0)
                std::fprintf(out_, "    %-4s\terror (nonassociative)\n", name(action.token));
        }
        if (any) std::fputc('\n', out_);
    }

    void print_gotos(std::span<const count_t> gotos) {
        for (count_t target : gotos)
            std::fprintf(out_, "    %-4s\tgoto  %d\n", name(tables_.state_symbol[target]), target);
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

    // The reductions of a state that decides by look-ahead.  Reductions
    // that a shift, an error or an earlier entry overrides show in
    // brackets.  A single entry is named the default even when the tables
    // have none, because every token it could reduce on is shifted or an
    // error.
    void print_reductions(int s, const ReductionRecord &reductions, count_t default_rule) {
        const std::span<const TokenAction> taken = actions_.actions(s);
        const std::span<const TokenAction> overridden = actions_.overridden_reductions(s);
        const bool shifts_error =
            std::any_of(taken.begin(), taken.end(), [&](const TokenAction &action) {
                return action.is_shift() && action.token == grammar_.error_token;
            });
        if (reductions.reduction_count() == 1 && !shifts_error) {
            const count_t rule = reductions.rules.front();
            for (const TokenAction &action : overridden) print_unused_reduce(action.token, rule);
            print_default(rule, "\n\n");
            return;
        }

        // Token by token, the reductions on it in entry order: the one the
        // parser takes, if any, comes first (the default's when the token
        // has no action of its own), then the overridden ones.
        for (size_t i = 0, j = 0; i < taken.size() || j < overridden.size();) {
            const bool from_taken = j == overridden.size() ||
                                    (i < taken.size() && taken[i].token <= overridden[j].token);
            const count_t token = from_taken ? taken[i].token : overridden[j].token;
            const TokenAction *action = from_taken ? &taken[i++] : nullptr;
            TokenReductions line{*this, token, default_rule, action && action->is_shift()};
            if (!action)
                line.reduce_by(default_rule);
            else if (action->is_reduce())
                line.reduce_by(action->rule());
            for (; j < overridden.size() && overridden[j].token == token; ++j)
                line.reduce_by(overridden[j].rule());
        }
        if (default_rule != 0) print_default(default_rule, "\n");
        std::fputc('\n', out_);
    }

    // The reduction lines of one token: the first reduction shows plainly
    // unless the token is shifted, the later ones in brackets; the default
    // rule shows only when a later reduction follows it.
    struct TokenReductions {
        Listing &listing;
        count_t token;
        count_t default_rule;
        bool seen;
        bool pending = false;

        void reduce_by(count_t rule) {
            if (!seen) {
                if (rule == default_rule)
                    pending = true;
                else
                    listing.print_reduce(token, rule);
                seen = true;
                return;
            }
            if (pending) {
                listing.print_reduce(token, default_rule);
                pending = false;
            }
            listing.print_unused_reduce(token, rule);
        }
    };

    const Grammar &grammar_;
    const LalrTables &tables_;
    const ResolvedActions &actions_;
    FILE *out_;
    const LalrTables &every_lookahead_;
};

}  // namespace

void write_listing(const Grammar &grammar, const LalrTables &tables,
                   const ResolvedActions &actions, FILE *out, const LalrTables *every_lookahead) {
    const bool full = every_lookahead != nullptr;
    Listing listing(grammar, tables, actions, out, every_lookahead);
    if (full) listing.print_rules();
    listing.print_token_types();
    const int states = static_cast<int>(tables.state_cores.size());
    for (int s = 0; s < states; ++s) {
        if (full)
            listing.print_full_state(s);
        else
            listing.print_state(s);
    }
}

// Reads the packed parser tables back from the text of a generated parser
// and answers, for a state and a token or a nonterminal and a state, what
// the generated parser would do.  Tests compare that with the automaton.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "automaton/lalr.h"
#include "conflicts/resolution.h"
#include "reader/grammar.h"

namespace test_support {

// The elements of the array `name` in `text` ("static <type> name[] =
// {...};"); the yytname strings count as elements too.  Throws when the
// table is missing.
std::vector<std::string> table_elements(const std::string &text, const std::string &name);
std::vector<int> numeric_table(const std::string &text, const std::string &name);
// The value of "#define\tNAME\t..." in `text`; throws when missing.
int defined_value(const std::string &text, const std::string &name);

constexpr int ERROR_ACTION = -32768;

class DecodedTables {
public:
    explicit DecodedTables(const std::string &parser_text);
    // Shift n > 0, reduce -r, or ERROR_ACTION.
    int action(int state, int token) const;
    // The state entered after reducing to nonterminal `symbol` with
    // `state` on top of the stack.
    int goto_state(int symbol, int state) const;
    int default_action(int state) const { return defact_.at(state); }
    const std::vector<int> &pact() const { return pact_; }
    const std::vector<int> &pgoto() const { return pgoto_; }

private:
    std::vector<int> pact_, pgoto_, table_, check_, defact_, defgoto_;
    int last_ = 0, ntbase_ = 0;
};

// What the resolved actions say the parser must do.
struct ExpectedActions {
    // Per state and token: shift n > 0, reduce -r, ERROR_ACTION for an
    // explicit %nonassoc error, or 0 for the state's default: its default
    // reduction, or an error when it has none.
    std::vector<std::vector<int>> actions;
    std::vector<int> default_rules;  // per state, 0 for none
    struct Goto {
        int source, symbol, target;
    };
    std::vector<Goto> gotos;
};
ExpectedActions expected_actions(const Grammar &grammar, const LalrTables &tables,
                                 const ResolvedActions &actions);

// Every mismatch between the decoded tables and the expectation, one line
// each; empty when they agree.
std::vector<std::string> decode_mismatches(const DecodedTables &decoded,
                                           const ExpectedActions &expected);

// One state of a -v listing: what it says for each symbol it names.
struct ListedState {
    std::map<std::string, int> actions;   // token -> shift n, reduce -r, ERROR_ACTION
    std::map<std::string, int> gotos;     // nonterminal -> state
    int default_rule = 0;
};
// The states of a listing, in order; `rule_of_lhs` gets a rule of every
// nonterminal named on the left of one.
std::vector<ListedState> listed_states(const std::string &listing,
                                       std::map<std::string, int> &rule_of_lhs);

// Every disagreement between the decoded tables and the -v listing of the
// same run: each shift, reduction, %nonassoc error and goto the listing
// shows must decode exactly; a token the listing leaves out must decode to
// an error or to the state's listed default reduction.  Symbol names come
// from yytname (tokens) and from the rule lines of the listing matched
// with yyr1 (nonterminals), so the grammar's names must need no escapes.
std::vector<std::string> listing_mismatches(const std::string &parser_text,
                                            const std::string &listing);

}  // namespace test_support

/*
 * Unpacks the tables found in a generated parser's text and compares their answers with two other
 * accounts: the resolved automaton actions and the printed state listing. Array text is split into
 * elements, turned into integers and held in a DecodedTables, whose lookups both comparisons go
 * through. Both sides encode an action as one int: positive to shift, negative to reduce,
 * ERROR_ACTION for an error. Missing tables or misnumbered listing states throw, while
 * disagreements are gathered as strings, so one run can report many.
 */
#include "support/table_decoder.h"

#include <map>
#include <sstream>
#include <stdexcept>


namespace test_support {

std::vector<std::string> table_elements(const std::string &text, const std::string &name) {
    // The leading space makes the whole name match, not the tail of a longer one.
    std::string::size_type at = text.find(" " + name + "[] = {");
    if (at == std::string::npos) throw std::runtime_error("no table " + name);
    at = text.find('{', at) + 1;
    // The close must stand on a line of its own, so a "};" inside a quoted element does not end
    // the table.
    std::string::size_type end = text.find("\n};\n", at);
    if (end == std::string::npos) throw std::runtime_error("table " + name + " not closed");
    std::vector<std::string> elements;
    std::string current;
    bool quoted = false;
    for (std::string::size_type i = at; i < end; ++i) {
        char c = text[i];
        if (quoted) {
            current += c;
            // The character after a backslash is taken unseen, so an escaped quote does not end
            // the string. Quotes and escapes stay in the element as written.
            if (c == '\\') current += text[++i];
            else if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
            current += c;
        } else if (c == ',') {
            elements.push_back(current);
            current.clear();
        } else if (c != ' ' && c != '\n') {
            // Layout between elements is dropped, so a number that starts a new line comes out
            // bare.
            current += c;
        }
    }
    // No comma follows the last element, so it is added here. An empty table therefore yields one
    // empty element, on which numeric_table throws.
    elements.push_back(current);
    return elements;
}

std::vector<int> numeric_table(const std::string &text, const std::string &name) {
    std::vector<int> values;
    for (const auto &element : table_elements(text, name)) values.push_back(std::stoi(element));
    return values;
}

int defined_value(const std::string &text, const std::string &name) {
    std::string::size_type at = text.find("#define\t" + name + "\t");
    if (at == std::string::npos) throw std::runtime_error("no #define of " + name);
    // The 9 counts "#define", which is 7 characters, and the two tabs. std::stoi stops at the
    // first character after the digits.
    return std::stoi(text.substr(at + 9 + name.size()));
}

DecodedTables::DecodedTables(const std::string &text)
    : pact_(numeric_table(text, "yypact")),
      pgoto_(numeric_table(text, "yypgoto")),
      table_(numeric_table(text, "yytable")),
      check_(numeric_table(text, "yycheck")),
      defact_(numeric_table(text, "yydefact")),
      defgoto_(numeric_table(text, "yydefgoto")),
      last_(defined_value(text, "YYLAST")),
      ntbase_(defined_value(text, "YYNTBASE")) {
    // The lookups index both arrays without bounds checks once an index lies in 0..last_; this
    // size test is what makes that valid.
    if (static_cast<int>(table_.size()) != last_ + 1 || check_.size() != table_.size())
        throw std::runtime_error("yytable and yycheck need YYLAST + 1 elements");
}

// Never returns 0: a zero or missing entry becomes the state's default reduction, or ERROR_ACTION
// when it has none.
int DecodedTables::action(int state, int token) const {
    int base = pact_.at(state);
    int entry = 0;
    // Rows of different states share one array, so an entry counts only if yycheck holds the token
    // at that place. With base -2 and token 5 the index is 3, and check_[3] must be 5.
    if (base != ERROR_ACTION && base + token >= 0 && base + token <= last_ &&
        check_[base + token] == token)
        entry = table_[base + token];
    // An explicit ERROR_ACTION entry is not zero, so it is returned as it is and the default
    // reduction does not replace it.
    if (entry == 0) return defact_.at(state) ? -defact_[state] : ERROR_ACTION;
    return entry;
}

// Rows here belong to nonterminals and are indexed by state, the reverse of action(), so yycheck
// is compared with the state. With no matching entry the nonterminal's default goto is the answer;
// an error is never reported.
int DecodedTables::goto_state(int symbol, int state) const {
    int base = pgoto_.at(symbol - ntbase_);
    if (base != ERROR_ACTION && base + state >= 0 && base + state <= last_ &&
        check_[base + state] == state)
        return table_[base + state];
    return defgoto_.at(symbol - ntbase_);
}

ExpectedActions expected_actions(const Grammar &grammar, const LalrTables &tables,
                                 const ResolvedActions &actions) {
    ExpectedActions expected;
    const int states = actions.state_count();
    // Tokens without a resolved action keep the 0, which decode_mismatches later replaces by the
    // state's default.
    expected.actions.assign(states, std::vector<int>(grammar.token_count, 0));
    expected.default_rules.assign(actions.default_rule.begin(), actions.default_rule.end());
    for (int s = 0; s < states; ++s)
        for (const TokenAction &action : actions.actions(s))
            expected.actions[s][action.token] = action.is_error() ? ERROR_ACTION : action.action;
    for (int a = grammar.token_count; a < grammar.symbol_count; ++a) {
        int k = a - grammar.token_count;
        // The gotos of nonterminal k fill the range from goto_index[k] up to, not including,
        // goto_index[k + 1], so the index needs one entry past the last nonterminal.
        for (int i = tables.goto_index[k]; i < tables.goto_index[k + 1]; ++i)
            expected.gotos.push_back({tables.goto_source[i], a, tables.goto_target[i]});
    }
    return expected;
}

std::vector<std::string> decode_mismatches(const DecodedTables &decoded,
                                           const ExpectedActions &expected) {
    std::vector<std::string> mismatches;
    // Defaults are compared on their own because the token loop below cannot see a wrong one in a
    // state where every token has an explicit entry.
    for (size_t s = 0; s < expected.actions.size(); ++s)
        if (decoded.default_action(static_cast<int>(s)) != expected.default_rules.at(s))
            mismatches.push_back("state " + std::to_string(s) + ": default rule " +
                                 std::to_string(expected.default_rules[s]) + ", yydefact has " +
                                 std::to_string(decoded.default_action(static_cast<int>(s))));
    for (size_t s = 0; s < expected.actions.size(); ++s)
        for (size_t t = 0; t < expected.actions[s].size(); ++t) {
            const int default_rule = expected.default_rules.at(s);
            int want = expected.actions[s][t];
            // Resolves the default the way action() does: with default rule 3 a 0 becomes -3, with
            // none it becomes ERROR_ACTION.
            if (want == 0) want = default_rule ? -default_rule : ERROR_ACTION;
            int got = decoded.action(static_cast<int>(s), static_cast<int>(t));
            bool fine = got == want;
            if (!fine)
                mismatches.push_back("state " + std::to_string(s) + " token " +
                                     std::to_string(t) + ": expected " + std::to_string(want) +
                                     ", tables give " + std::to_string(got));
        }
    for (const auto &g : expected.gotos) {
        int got = decoded.goto_state(g.symbol, g.source);
        if (got != g.target)
            mismatches.push_back("goto on " + std::to_string(g.symbol) + " from " +
                                 std::to_string(g.source) + ": expected " +
                                 std::to_string(g.target) + ", tables give " +
                                 std::to_string(got));
    }
    return mismatches;
}

namespace {

std::string trimmed(const std::string &text) {
    std::string::size_type first = text.find_first_not_of(' ');
    std::string::size_type last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

}  // namespace

std::vector<ListedState> listed_states(const std::string &listing,
                                       std::map<std::string, int> &rule_of_lhs) {
    std::vector<ListedState> states;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("state ", 0) == 0) {
            // States are stored by position, so the printed numbers must run 0, 1, 2 and so on.
            if (std::stoi(line.substr(6)) != static_cast<int>(states.size()))
                throw std::runtime_error("listing states out of order: " + line);
            states.emplace_back();
            continue;
        }
        if (states.empty() || line.rfind("    ", 0) != 0) continue;
        ListedState &state = states.back();
        std::string::size_type arrow = line.find("  ->  ");
        if (arrow != std::string::npos) {
            // The rule number is in the last parentheses; searching from the right skips any that
            // are symbols of the rule, as in "( E )   (7)".
            std::string::size_type open = line.rfind('(');
            rule_of_lhs[trimmed(line.substr(4, arrow - 4))] = std::stoi(line.substr(open + 1));
            continue;
        }
        std::string::size_type tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string symbol = trimmed(line.substr(4, tab - 4));
        std::string what = line.substr(tab + 1);
        if (what.rfind("shift  ", 0) == 0) {
            state.actions[symbol] = std::stoi(what.substr(7));
        } else if (what.rfind("goto  ", 0) == 0) {
            state.gotos[symbol] = std::stoi(what.substr(6));
        } else if (what.rfind("error", 0) == 0) {
            state.actions[symbol] = ERROR_ACTION;
        } else if (what.rfind("reduce  ", 0) == 0) {
            // For "reduce  3  (E)" the rule is 3 and E is recorded as its left-hand side; under
            // "+" this stores -3, under "$default" it sets default_rule to 3.
            int rule = std::stoi(what.substr(8));
            std::string lhs = what.substr(what.find('(') + 1);
            rule_of_lhs[lhs.substr(0, lhs.find(')'))] = rule;
            if (symbol == "$default") state.default_rule = rule;
            else state.actions[symbol] = -rule;
        }
    }
    return states;
}

std::vector<std::string> listing_mismatches(const std::string &parser_text,
                                            const std::string &listing) {
    DecodedTables decoded(parser_text);
    std::vector<std::string> names = table_elements(parser_text, "yytname");
    std::vector<int> lhs = numeric_table(parser_text, "yyr1");
    int token_count = defined_value(parser_text, "YYNTBASE");
    std::map<std::string, int> token_number{{"$", 0}};
    // Strips the quotes that table_elements leaves on each name. Token 0 is entered as "$"
    // whatever yytname calls it.
    for (int t = 1; t < token_count; ++t)
        token_number[names.at(t).substr(1, names[t].size() - 2)] = t;

    std::map<std::string, int> rule_of_lhs;
    // The whole listing is read before any comparison, so a goto can use a rule that only a later
    // state shows.
    std::vector<ListedState> states = listed_states(listing, rule_of_lhs);
    std::vector<std::string> mismatches;
    if (states.size() != decoded.pact().size())
        mismatches.push_back("listing has " + std::to_string(states.size()) + " states, yypact " +
                             std::to_string(decoded.pact().size()));
    // Stops at the shorter of the two, so a differing state count is reported above instead of
    // throwing in the lookups.
    for (size_t s = 0; s < states.size() && s < decoded.pact().size(); ++s) {
        const ListedState &state = states[s];
        std::string where = "state " + std::to_string(s) + " ";
        // The token loop below goes by yytname and would pass over a listed name that is not
        // there.
        for (const auto &[name, action] : state.actions)
            if (!token_number.count(name))
                mismatches.push_back(where + "names unknown token " + name);
        for (int t = 0; t < token_count; ++t) {
            auto listed = state.actions.find(t == 0 ? "$" : names[t].substr(1, names[t].size() - 2));
            int got = decoded.action(static_cast<int>(s), t);
            bool fine = listed != state.actions.end()
                            ? got == listed->second
                            : got == ERROR_ACTION || (state.default_rule && got == -state.default_rule);
            if (!fine)
                mismatches.push_back(where + "token " + std::to_string(t) + ": listing says " +
                                     (listed != state.actions.end() ? std::to_string(listed->second)
                                                                    : "default") +
                                     ", tables give " + std::to_string(got));
        }
        for (const auto &[name, target] : state.gotos) {
            auto rule = rule_of_lhs.find(name);
            if (rule == rule_of_lhs.end()) {
                mismatches.push_back(where + "goto on unknown nonterminal " + name);
                continue;
            }
            // The listing gives names and the tables want numbers: any rule of the nonterminal
            // will do, since yyr1 maps it to the symbol number of its left-hand side.
            int got = decoded.goto_state(lhs.at(rule->second), static_cast<int>(s));
            if (got != target)
                mismatches.push_back(where + "goto on " + name + ": listing says " +
                                     std::to_string(target) + ", tables give " +
                                     std::to_string(got));
        }
    }
    return mismatches;
}

}  // namespace test_support

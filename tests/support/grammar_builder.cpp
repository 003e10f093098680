/*
 * Turns a short textual description of a grammar into the numbered Grammar tables, or into grammar
 * source text, so one description can serve both forms. build_grammar splits the rules into words
 * with parse_rule, numbers every symbol, and only then fills the precedence and rule arrays, which
 * are indexed by those numbers. grammar_text needs no numbering and writes the description out in
 * its own order.
 */
#include "support/grammar_builder.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace test_support {

namespace {

struct ParsedRule {
    std::string lhs;
    std::vector<std::string> rhs;
    std::string prec;
};

// Words are split at white space, so the colon must stand alone: "e : NUM" parses, "e: NUM"
// throws. Nothing after the colon gives an empty right side.
ParsedRule parse_rule(const std::string &text) {
    std::istringstream words(text);
    ParsedRule rule;
    std::string colon, word;
    words >> rule.lhs >> colon;
    if (colon != ":") throw std::invalid_argument("rule needs 'lhs :' : " + text);
    while (words >> word) {
        if (word == "%prec") {
            words >> rule.prec;
            continue;
        }
        rule.rhs.push_back(word);
    }
    return rule;
}

}  // namespace

Grammar build_grammar(const GrammarDescription &description) {
    Grammar g;
    std::vector<ParsedRule> rules;
    for (const auto &text : description.rules) rules.push_back(parse_rule(text));

    std::map<std::string, count_t> number;
    // These three fixed names take 0 to 2, so the first described token is number 3.
    g.symbol_names = {"$", "error", "$illegal."};
    for (const auto &name : description.tokens) {
        number[name] = static_cast<count_t>(g.symbol_names.size());
        g.symbol_names.push_back(name);
    }
    number["error"] = 1;
    number["$illegal."] = 2;
    g.token_count = static_cast<count_t>(g.symbol_names.size());
    // Left sides are numbered in a pass of their own, before any right side is looked at. With the
    // one token X, the rules "s : b a" and "a : X" give X 3, s 4, a 5 and b 6, since b has no
    // rule.
    for (const auto &rule : rules) {
        if (!number.count(rule.lhs)) {
            number[rule.lhs] = static_cast<count_t>(g.symbol_names.size());
            g.symbol_names.push_back(rule.lhs);
        }
    }
    // Nonterminals used but never defined come last, as packing does.
    for (const auto &rule : rules)
        for (const auto &name : rule.rhs)
            if (!number.count(name)) {
                number[name] = static_cast<count_t>(g.symbol_names.size());
                g.symbol_names.push_back(name);
            }
    g.symbol_count = static_cast<count_t>(g.symbol_names.size());
    g.nonterminal_count = static_cast<count_t>(g.symbol_count - g.token_count);
    g.rule_count = static_cast<count_t>(rules.size());
    g.error_token = 1;
    // Without rules there is no left side to look up, so the first number after the tokens stands
    // in.
    g.start_symbol = rules.empty() ? g.token_count : number[rules.front().lhs];

    g.symbol_precedence.assign(g.symbol_count, 0);
    g.symbol_assoc.assign(g.symbol_count, Assoc::none);
    // Levels count from 1 in the order of the lines, leaving 0 for symbols without precedence. A
    // name that has no number yet makes at() throw.
    count_t level = 0;
    for (const auto &line : description.precedence) {
        ++level;
        for (const auto &name : line.tokens) {
            g.symbol_precedence.at(number.at(name)) = level;
            g.symbol_assoc.at(number.at(name)) = line.assoc;
        }
    }

    // Rules count from 1 and entry 0 is unused, hence the extra element; the parsed rules count
    // from 0.
    g.rule_lhs.assign(g.rule_count + 1, 0);
    g.rule_rhs_start.assign(g.rule_count + 1, 0);
    g.rule_precedence.assign(g.rule_count + 1, 0);
    g.rule_line.assign(g.rule_count + 1, 0);
    for (int r = 1; r <= g.rule_count; ++r) {
        const ParsedRule &rule = rules[r - 1];
        g.rule_lhs[r] = number[rule.lhs];
        // With tokens NUM 3 and '+' 4 and e numbered 5, the rules "e : e '+' e" and "e : NUM" fill
        // rule_items with 5 4 5 -1 3 -2, and the rules start at 0 and 4.
        g.rule_rhs_start[r] = static_cast<count_t>(g.rule_items.size());
        g.rule_line[r] = static_cast<count_t>(r);
        for (const auto &name : rule.rhs) {
            count_t symbol = number[name];
            g.rule_items.push_back(symbol);
            // The last token decides, even when it has no precedence.
            if (symbol < g.token_count) g.rule_precedence[r] = g.symbol_precedence[symbol];
        }
        // Comes after the loop so that %prec overrides the last token.
        if (!rule.prec.empty()) g.rule_precedence[r] = g.symbol_precedence[number.at(rule.prec)];
        // The negative rule number marks the end of the right side and tells which rule it
        // completes, even for an empty one.
        g.rule_items.push_back(static_cast<count_t>(-r));
    }
    // Counted before the closing 0 is added, so item_count leaves it out.
    g.item_count = static_cast<count_t>(g.rule_items.size());
    g.rule_items.push_back(0);
    g.max_user_token = 255;
    return g;
}

std::string grammar_text(const GrammarDescription &description) {
    std::string text = "%token";
    for (const auto &name : description.tokens) text += " " + name;
    text += "\n";
    // The order of these lines carries the precedence levels, so it must match the description.
    for (const auto &line : description.precedence) {
        text += line.assoc == Assoc::left    ? "%left"
                : line.assoc == Assoc::right ? "%right"
                                            : "%nonassoc";
        for (const auto &name : line.tokens) text += " " + name;
        text += "\n";
    }
    text += "%%\n";
    for (const auto &rule : description.rules) text += rule + " ;\n";
    return text;
}

}  // namespace test_support

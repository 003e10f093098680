/*
 * Works on grammars held as plain rule text: makes random ones in which cycles are frequent, and
 * searches rules for nonterminals that derive themselves. Rules are first split into words, the
 * nullable names come from a fixed point over them, and the search then follows chains of single
 * steps in which all neighbours of the surviving symbol are nullable. Nothing is kept between
 * calls except the state of the caller's random generator.
 */
#include "support/self_derivation.h"

#include <set>
#include <sstream>
#include <vector>

namespace test_support {

namespace {

struct Rule {
    std::string lhs;
    std::vector<std::string> rhs;
};

// The colon must be a word of its own, since the second word is dropped unread; each word after it
// counts as a symbol.
std::vector<Rule> split_rules(const GrammarDescription &description) {
    std::vector<Rule> rules;
    for (const std::string &text : description.rules) {
        std::istringstream words(text);
        Rule rule;
        std::string colon, word;
        words >> rule.lhs >> colon;
        while (words >> word) rule.rhs.push_back(word);
        rules.push_back(rule);
    }
    return rules;
}

// Nonterminals that derive the empty string: repeat until nothing changes.
std::set<std::string> nullable_names(const std::vector<Rule> &rules) {
    std::set<std::string> nullable;
    for (bool changed = true; changed;) {
        changed = false;
        for (const Rule &rule : rules) {
            // An empty right side leaves this true, which is what starts the search off; a token
            // is no left-hand side, so a rule holding one never passes.
            bool all = true;
            for (const std::string &s : rule.rhs) all = all && nullable.count(s);
            if (all && nullable.insert(rule.lhs).second) changed = true;
        }
    }
    return nullable;
}

}  // namespace

GrammarDescription random_cyclic_grammar(std::mt19937 &random) {
    const std::vector<std::string> tokens = {"'a'", "'b'", "'c'"};
    const std::vector<std::string> nonterminals = {"S", "A", "B", "C"};
    // The sequence of std::mt19937 is fixed by the C++ standard, that of the library distributions
    // is not, so plain modulo gives the same picks for a seed everywhere.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    GrammarDescription description;
    const int token_count = 1 + pick(3);
    const int nonterminal_count = 1 + pick(4);
    description.tokens.assign(tokens.begin(), tokens.begin() + token_count);
    const int rule_count = nonterminal_count + 1 + pick(9 - nonterminal_count);
    for (int r = 0; r < rule_count; ++r) {
        // The first rules go to the nonterminals in turn, so each one has a rule and S, owning the
        // first, is the start symbol.
        const int lhs = r < nonterminal_count ? r : pick(nonterminal_count);
        std::string text = nonterminals[lhs] + " :";
        // Lengths 0 to 3, with 0 and 1 as likely as 2 and 3 together.
        const int length = pick(4) < 2 ? pick(2) : 2 + pick(2);
        for (int k = 0; k < length; ++k) {
            // Nonterminals twice as likely as tokens.
            const int symbol = pick(token_count + 2 * nonterminal_count);
            text += " " + (symbol < token_count
                               ? tokens[symbol]
                               : nonterminals[(symbol - token_count) % nonterminal_count]);
        }
        description.rules.push_back(text);
    }
    return description;
}

std::set<std::string> nullable_nonterminals(const GrammarDescription &description) {
    return nullable_names(split_rules(description));
}

std::map<std::string, int> self_derivation_lengths(const GrammarDescription &description) {
    const std::vector<Rule> rules = split_rules(description);
    const std::set<std::string> nullable = nullable_names(rules);
    // One step: a => b when a rule of a has b and else only nullable symbols.
    std::set<std::pair<std::string, std::string>> step;
    for (const Rule &rule : rules)
        for (size_t i = 0; i < rule.rhs.size(); ++i) {
            // Positions are compared, not names: in S : S S with S nullable, either occurrence may
            // be the one left standing.
            bool rest_nullable = true;
            for (size_t k = 0; k < rule.rhs.size(); ++k)
                if (k != i && !nullable.count(rule.rhs[k])) rest_nullable = false;
            if (rest_nullable) step.insert({rule.lhs, rule.rhs[i]});
        }
    // Ways of exactly n steps, n = 1, 2, ...: at most as many steps as
    // there are nonterminals are needed before a way repeats a symbol.
    std::set<std::string> names;
    for (const Rule &rule : rules) names.insert(rule.lhs);
    std::map<std::string, int> lengths;
    std::set<std::pair<std::string, std::string>> ways = step;
    // With S : A B, A : S and an empty B, the steps are S to A and A to S. Nothing returns to
    // itself at n = 1; at n = 2 both do, so both get 2. An entry once made is kept, which makes it
    // the least.
    for (size_t n = 1; n <= names.size(); ++n) {
        for (const auto &[from, to] : ways)
            if (from == to && !lengths.count(from)) lengths[from] = static_cast<int>(n);
        std::set<std::pair<std::string, std::string>> longer;
        for (const auto &[from, middle] : ways)
            for (const auto &[start, to] : step)
                if (start == middle) longer.insert({from, to});
        ways = longer;
    }
    return lengths;
}

bool has_self_derivation(const std::map<char, std::vector<std::string>> &rules) {
    GrammarDescription description;
    for (const auto &[lhs, alternatives] : rules)
        for (const std::string &symbols : alternatives) {
            std::string text = std::string(1, lhs) + " :";
            for (char c : symbols) text += std::string(" ") + c;
            description.rules.push_back(text);
        }
    return !self_derivation_lengths(description).empty();
}

std::string describe_rules(const GrammarDescription &description) {
    std::string text;
    for (const std::string &rule : description.rules) text += rule + " ; ";
    return text;
}

}  // namespace test_support

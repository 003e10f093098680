// --full-listing of the built murla on the calculator example, checked
// against the parser tables it writes (read back by the table decoder):
// the numbered rules, every item of each state's closure, the look-ahead
// tokens of each reduction, and the precedence decisions.  Plain -v is the
// same run without the additions.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/table_decoder.h"

using test_support::run_murla;
using test_support::TempDir;

namespace {

std::vector<std::string> words_of(const std::string &text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

struct ListedItem {
    int rule = 0;
    std::vector<std::string> after_dot;
    std::vector<std::string> lookahead;  // "any" alone for any token
};

struct FullListing {
    std::vector<std::pair<std::string, std::vector<std::string>>> rules;  // index: rule - 1
    std::vector<std::vector<ListedItem>> states;
    std::vector<std::vector<std::string>> decisions;  // per state, the precedence lines
};

FullListing read_full_listing(const std::string &text) {
    FullListing listing;
    std::istringstream lines(text);
    bool in_rules = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "rules:") {
            in_rules = true;
            continue;
        }
        if (line.rfind("state ", 0) == 0) {
            in_rules = false;
            listing.states.emplace_back();
            listing.decisions.emplace_back();
            continue;
        }
        std::vector<std::string> words = words_of(line);
        if (in_rules && words.size() >= 3 && words[2] == "->") {
            std::vector<std::string> rhs(words.begin() + 3, words.end());
            if (rhs == std::vector<std::string>{"/*", "empty", "*/"}) rhs.clear();
            listing.rules.push_back({words[1], rhs});
            continue;
        }
        if (listing.states.empty()) continue;
        if (line.rfind("    precedence: ", 0) == 0) {
            listing.decisions.back().push_back(line.substr(16));
            continue;
        }
        if (words.size() < 3 || words[1] != "->") continue;
        ListedItem item;
        size_t k = 2;
        while (words[k] != ".") ++k;
        for (++k; k < words.size() && words[k].front() != '('; ++k) item.after_dot.push_back(words[k]);
        item.rule = std::stoi(words.at(k).substr(1));
        if (k + 1 < words.size() && words[k + 1] == "look-ahead:") {
            item.lookahead.assign(words.begin() + static_cast<long>(k) + 2, words.end());
            if (item.lookahead == std::vector<std::string>{"any", "token"}) item.lookahead = {"any"};
        }
        listing.states.back().push_back(item);
    }
    return listing;
}

// The token names as the listing writes them, from yytname.
std::map<std::string, int> token_numbers(const std::string &parser) {
    const std::vector<std::string> names = test_support::table_elements(parser, "yytname");
    const int tokens = test_support::defined_value(parser, "YYNTBASE");
    std::map<std::string, int> numbers{{"$", 0}};
    for (int t = 1; t < tokens; ++t) {
        std::string name = names.at(t).substr(1, names[t].size() - 2), plain;
        for (size_t k = 0; k < name.size(); ++k) {
            if (name[k] == '\\' && k + 1 < name.size()) ++k;
            plain += name[k];
        }
        numbers[plain] = t;
    }
    return numbers;
}

class FullListingOfTheCalculator : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("calc.y", test_support::read_file(std::string(MURLA_SOURCE_DIR) + "/examples/calc/calc.y"));
        const auto plain = run_murla(dir.path(), {"-v", "calc.y"});
        ASSERT_EQ(plain.exit_code, 0);
        plain_listing = dir.read("calc.out");
        plain_parser = dir.read("calc.tbc");
        const auto full = run_murla(dir.path(), {"--full-listing", "calc.y"});
        ASSERT_EQ(full.exit_code, 0);
        EXPECT_EQ(full.err, plain.err);
        parser = dir.read("calc.tbc");
        text = dir.read("calc.out");
        listing = read_full_listing(text);
        decoded = std::make_unique<test_support::DecodedTables>(parser);
        tokens = token_numbers(parser);
    }

    bool is_token(const std::string &name) const { return tokens.count(name) != 0; }

    TempDir dir;
    std::string plain_listing, plain_parser, parser, text;
    FullListing listing;
    std::unique_ptr<test_support::DecodedTables> decoded;
    std::map<std::string, int> tokens;
};

// The parser is the same, and the listing is the plain one with lines
// added: every line of the plain listing but its kernel items (which the
// full listing shows among the closure, with look-aheads) comes in it, in
// order.
TEST_F(FullListingOfTheCalculator, AddsToThePlainListing) {
    EXPECT_EQ(parser, plain_parser);
    EXPECT_NE(text, plain_listing);
    std::istringstream plain(plain_listing), full(text);
    std::string wanted, line;
    int missing = 0;
    while (std::getline(plain, wanted)) {
        if (wanted.find("  ->  ") != std::string::npos) continue;
        bool found = false;
        while (!found && std::getline(full, line)) found = line == wanted;
        missing += !found;
    }
    EXPECT_EQ(missing, 0) << text;
}

// Rule lengths and left-hand sides agree with yyr2 and yyr1.
TEST_F(FullListingOfTheCalculator, RulesAgreeWithTheTables) {
    const std::vector<int> r1 = test_support::numeric_table(parser, "yyr1");
    const std::vector<int> r2 = test_support::numeric_table(parser, "yyr2");
    ASSERT_EQ(listing.rules.size() + 1, r2.size());
    std::map<std::string, int> lhs_number;
    for (size_t r = 1; r < r2.size(); ++r) {
        EXPECT_EQ(static_cast<int>(listing.rules[r - 1].second.size()), r2[r]) << r;
        auto [place, added] = lhs_number.emplace(listing.rules[r - 1].first, r1[r]);
        EXPECT_EQ(place->second, r1[r]) << r;
    }
    EXPECT_EQ(listing.rules[6].first, "expr");
    EXPECT_EQ(listing.rules[6].second, (std::vector<std::string>{"expr", "'+'", "expr"}));
}

// Each state's items are closed: a nonterminal after a dot brings every
// one of its rules with the dot at the start, and each item names its
// rule's own right-hand side.
TEST_F(FullListingOfTheCalculator, EveryStateShowsItsClosure) {
    ASSERT_EQ(listing.states.size(), decoded->pact().size());
    for (size_t s = 0; s < listing.states.size(); ++s) {
        std::set<std::pair<int, size_t>> items;
        for (const ListedItem &item : listing.states[s]) items.insert({item.rule, item.after_dot.size()});
        for (const ListedItem &item : listing.states[s]) {
            const auto &rhs = listing.rules.at(item.rule - 1).second;
            ASSERT_LE(item.after_dot.size(), rhs.size());
            EXPECT_TRUE(std::equal(item.after_dot.rbegin(), item.after_dot.rend(), rhs.rbegin()));
            if (item.after_dot.empty() || is_token(item.after_dot[0])) continue;
            for (size_t r = 0; r < listing.rules.size(); ++r) {
                if (listing.rules[r].first != item.after_dot[0]) continue;
                EXPECT_TRUE(items.count({static_cast<int>(r + 1), listing.rules[r].second.size()}))
                    << "state " << s << " lacks rule " << r + 1;
            }
        }
    }
    // State 0 shows the start symbol's rules, the empty one completed.
    ASSERT_FALSE(listing.states[0].empty());
    EXPECT_EQ(listing.states[0][0].rule, 1);
}

// What the tables do on each token of a state is what its items say: a
// token after a dot is shifted, a token of a reduction's look-ahead set is
// reduced by that rule, unless a precedence line of the state says the
// other; a state that reduces whatever comes (its rule the default) shows
// the look-ahead set too.
// Every shift and reduction of the tables is accounted for.
TEST_F(FullListingOfTheCalculator, LookAheadsAndShiftsAgreeWithTheTables) {
    int settled = 0;
    for (size_t s = 0; s < listing.states.size(); ++s) {
        const int state = static_cast<int>(s);
        std::map<int, std::string> decision;  // token -> "shift" / "reduce" / "error"
        for (const std::string &line : listing.decisions[s]) {
            const std::vector<std::string> words = words_of(line);
            decision[tokens.at(words[5])] = words.back();
            ++settled;
        }
        std::set<int> shifted, reduced;
        for (const ListedItem &item : listing.states[s]) {
            if (!item.after_dot.empty()) {
                if (!is_token(item.after_dot[0])) continue;
                const int t = tokens.at(item.after_dot[0]);
                shifted.insert(t);
                const int got = decoded->action(state, t);
                if (got <= 0) {
                    EXPECT_TRUE(decision.count(t) && decision[t] != "shift") << "state " << s;
                } else {
                    EXPECT_NE(decision.count(t) ? decision[t] : "shift", "reduce") << "state " << s;
                }
                continue;
            }
            ASSERT_FALSE(item.lookahead.empty()) << "state " << s;
            EXPECT_NE(item.lookahead, std::vector<std::string>{"any"}) << "state " << s;
            for (const std::string &name : item.lookahead) {
                const int t = tokens.at(name);
                reduced.insert(t);
                const int got = decoded->action(state, t);
                if (got == -item.rule) continue;
                EXPECT_TRUE(decision.count(t)) << "state " << s << " token " << name;
                EXPECT_EQ(decision[t], got > 0 ? "shift" : "error") << "state " << s << " " << name;
            }
        }
        for (const auto &[name, t] : tokens) {
            const int got = decoded->action(state, t);
            if (got > 0 && t != 0) {
                EXPECT_TRUE(shifted.count(t)) << "state " << s << " shifts " << name;
            }
            if (got < 0 && got != test_support::ERROR_ACTION && got != -decoded->default_action(state)) {
                EXPECT_TRUE(reduced.count(t)) << "state " << s << " reduces on " << name;
            }
        }
    }
    // The calculator's precedence settles 20 conflicts.
    EXPECT_EQ(settled, 20);
}

}  // namespace

// A state that reduces whatever comes shows the rule's LALR look-ahead set
// all the same: after NUM, an expression may be followed by an operator,
// the end of the line or a closing parenthesis.
TEST_F(FullListingOfTheCalculator, ReductionsWithoutAChoiceShowTheirLookAheads) {
    EXPECT_NE(text.find("    expr  ->  NUM .   (6)  look-ahead: '+' '-' '*' '/' '\\n' ')'\n"),
              std::string::npos)
        << text;
}

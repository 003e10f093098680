// Generated parsers must accept exactly the sentences of their grammar.
// Every string up to a small length is decided by the compiled parser and
// by a brute-force recognizer written here, and the two must agree.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.h"

using test_support::run_murla;
using test_support::run_shell;
using test_support::TempDir;

namespace {

// Rules over single-character tokens: "S : B x | w B" means S -> B 'x' and
// S -> 'w' B.  Upper-case letters are nonterminals, everything else a token.
struct Rule {
    char lhs;
    std::string rhs;
};

std::vector<Rule> parse_rules(const std::vector<std::string> &lines) {
    std::vector<Rule> rules;
    for (const std::string &line : lines) {
        std::istringstream words(line);
        std::string lhs, word, body;
        words >> lhs >> word;  // the colon
        while (words >> word) {
            if (word == "|") {
                rules.push_back({lhs[0], body});
                body.clear();
            } else {
                body += word;
            }
        }
        rules.push_back({lhs[0], body});
    }
    return rules;
}

std::string grammar_text(const std::vector<Rule> &rules) {
    std::string text = "%{\nvoid yyerror(const char *);\n%}\n%%\n";
    for (const Rule &r : rules) {
        text += std::string(1, r.lhs) + " :";
        for (char c : r.rhs) text += isupper(static_cast<unsigned char>(c)) ? std::string(" ") + c : std::string(" '") + c + "'";
        text += " ;\n";
    }
    text += R"(%%
#include <stdio.h>
static int next_char;
int yylex(void) {
    int c = getchar();
    next_char = c;
    return c == '\n' || c == EOF ? 0 : c;
}
void yyerror(const char *s) { (void)s; }
int main(void) {
    for (;;) {
        int c = getchar();
        if (c == EOF) return 0;
        ungetc(c, stdin);
        int result = yyparse();
        while (next_char != '\n' && next_char != EOF) next_char = getchar();
        putchar(result == 0 ? '1' : '0');
    }
}
)";
    return text;
}

// derives[i][j]: the nonterminals that derive w[i, j), found by repeating
// each span until nothing changes (empty rules and unit cycles need that).
bool recognizes(const std::vector<Rule> &rules, char start, const std::string &w) {
    const size_t n = w.size();
    std::vector<std::vector<std::set<char>>> derives(n + 1, std::vector<std::set<char>>(n + 1));
    auto symbol_derives = [&](char x, size_t i, size_t j) {
        if (!isupper(static_cast<unsigned char>(x))) return j == i + 1 && w[i] == x;
        return derives[i][j].count(x) > 0;
    };
    // Can rhs[k..] derive w[i, j)?
    std::function<bool(const std::string &, size_t, size_t, size_t)> sequence =
        [&](const std::string &rhs, size_t k, size_t i, size_t j) -> bool {
        if (k == rhs.size()) return i == j;
        for (size_t m = i; m <= j; ++m)
            if (symbol_derives(rhs[k], i, m) && sequence(rhs, k + 1, m, j)) return true;
        return false;
    };
    for (size_t length = 0; length <= n; ++length)
        for (size_t i = 0; i + length <= n; ++i) {
            const size_t j = i + length;
            for (bool changed = true; changed;) {
                changed = false;
                for (const Rule &r : rules)
                    if (!derives[i][j].count(r.lhs) && sequence(r.rhs, 0, i, j)) {
                        derives[i][j].insert(r.lhs);
                        changed = true;
                    }
            }
        }
    return derives[0][n].count(start) > 0;
}

std::vector<std::string> all_strings(const std::string &alphabet, size_t max_length) {
    std::vector<std::string> strings = {""};
    for (size_t begin = 0, length = 0; length < max_length; ++length) {
        const size_t end = strings.size();
        for (size_t s = begin; s < end; ++s)
            for (char c : alphabet) strings.push_back(strings[s] + c);
        begin = end;
    }
    return strings;
}

}  // namespace

TEST(GeneratedLanguages, ParserAgreesWithBruteForceRecognizer) {
    struct Case {
        std::string name;
        std::vector<std::string> rules;
        size_t max_length;
    };
    const std::vector<Case> cases = {
        // The state reached from state 0 by S has the same kernel as one
        // reached after w; only the first may accept ("wzx" is no sentence).
        {"accepting state", {"S : B x | w B", "B : S y | z"}, 7},
        {"LALR but not SLR", {"S : L = R | R", "L : * R | i", "R : L"}, 6},
        {"nested with empty tails", {"S : a S b S |"}, 8},
        {"lists with nullable parts", {"P : L", "L : S | L ; S", "S : x T |", "T : y T |"}, 6},
        {"expressions", {"E : E + T | T", "T : T * F | F", "F : ( E ) | i"}, 7},
        {"nullable chain before a token", {"S : A B c | d S", "A : a A |", "B : b B |"}, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Rule> rules = parse_rules(c.rules);
        std::set<char> tokens;
        for (const Rule &r : rules)
            for (char x : r.rhs)
                if (!isupper(static_cast<unsigned char>(x))) tokens.insert(x);
        const std::vector<std::string> inputs = all_strings(std::string(tokens.begin(), tokens.end()), c.max_length);

        TempDir dir;
        dir.write("g.y", grammar_text(rules));
        auto generated = run_murla(dir.path(), {"g.y"});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        EXPECT_EQ(generated.err, "");  // no conflicts
        auto compiled = run_shell(dir.path(), std::string(MURLA_C_COMPILER) + " -x c -o parser g.tbc");
        ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
        std::string input_text, expected;
        int sentences = 0;
        for (const std::string &w : inputs) {
            input_text += w + "\n";
            const bool member = recognizes(rules, rules.front().lhs, w);
            sentences += member;
            expected += member ? '1' : '0';
        }
        dir.write("inputs", input_text);
        auto parsed = run_shell(dir.path(), "./parser < inputs");
        ASSERT_EQ(parsed.exit_code, 0) << parsed.err;
        ASSERT_EQ(parsed.out.size(), inputs.size());
        for (size_t k = 0; k < inputs.size(); ++k)
            EXPECT_EQ(parsed.out[k], expected[k]) << "\"" << inputs[k] << "\"";
        EXPECT_GT(sentences, 2);
    }
}

// Grammars that make no sense as languages still give a listing of every
// state and a parser that compiles.
TEST(GeneratedLanguages, DegenerateGrammarsGiveCompleteOutput) {
    struct Case {
        std::string rules;
        int states;
    };
    const std::vector<Case> cases = {
        {"s : s 'x' ;", 5},  // never terminates
        {"s : s ;", 4},      // A -> A
        {"s : ;", 4},        // a single empty rule
        {"s : error ;", 5},  // only the error token
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rules);
        TempDir dir;
        dir.write("g.y", "%%\n" + c.rules + "\n");
        auto generated = run_murla(dir.path(), {"-v", "g.y"});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        const std::string listing = dir.read("g.out");
        int states = 0;
        for (size_t at = 0; (at = listing.find("\nstate ", at)) != std::string::npos; ++at) ++states;
        EXPECT_EQ(states, c.states) << listing;
        auto compiled = run_shell(dir.path(), std::string(MURLA_C_COMPILER) +
                                                  " -x c -c -o parser.o g.tbc");
        EXPECT_EQ(compiled.exit_code, 0) << compiled.err;
    }
}

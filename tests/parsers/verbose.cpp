// Verbose syntax error messages (YYERROR_VERBOSE): the expected tokens
// are exactly those the parser would shift where it read the bad token,
// default reductions notwithstanding.
#include "parsers/parser_harness.h"
#include "support/self_derivation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace parser_test;

struct Case {
    std::string input;
    std::string expected;  // standard output of the harness
};

// Builds `grammar` as strict C89 with `flags` and checks each case.
void check_cases(const std::string &grammar, const std::string &flags, const std::vector<Case> &cases,
                 const std::string &trailing = kHarness) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", grammar, trailing));
    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror " + flags, "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    for (const auto &each : cases) EXPECT_EQ(run_on(dir, "g", each.input).out, each.expected) << each.input;
}

const char *const kVerbose = "-DYYERROR_VERBOSE=1";

// After A the parser reduces x : A by default on every token but D, so
// the state where it finds E only knows B; D was as good.
TEST(Verbose, DefaultReductionsKeepTheTokensOfTheStateThatReadTheToken) {
    const std::string grammar = prologue() + R"(
%token NUM A B C D E
%%
s	: x B		{ printf("x B\n"); }
	| y C		{ printf("y C\n"); }
	;
x	: A		{ printf("x\n"); }
	;
y	: A D
	;
)";
    // The harness returns #n as the token number n: A 259 to E 263.
    check_cases(grammar, kVerbose, {
        {"#259 #263", "error: syntax error, unexpected E, expecting B or D\nresult 1 nerrs 1\n"},
        {"#259", "error: syntax error, unexpected end of input, expecting B or D\nresult 1 nerrs 1\n"},
        {"#259 #262 #260", "error: syntax error, unexpected B, expecting C\nresult 1 nerrs 1\n"},
        {"#260", "error: syntax error, unexpected B, expecting A\nresult 1 nerrs 1\n"},
        {"#259 #260 #260", "x\nx B\nerror: syntax error, unexpected B, expecting end of input\nresult 1 nerrs 1\n"},
        {"#259 #260", "x\nx B\nresult 0 nerrs 0\n"},
    });
    // Without YYERROR_VERBOSE the default reduction runs first, as always.
    check_cases(grammar, "", {
        {"#259 #263", "x\nerror: syntax error\nresult 1 nerrs 1\n"},
    });
}

// Statements of expressions with an error rule.  An expression 'x' may
// also start an assignment, so after 'x' the parser reduces e : 'x' by
// default.
const std::string kStatements = prologue() + R"(
%token NUM
%left '+' '-'
%left '*'
%%
prog	: /* empty */
	| prog stmt
	;
stmt	: 'x' '=' e ';'	{ printf("assign %d\n", $3); }
	| e ';'		{ printf("value %d\n", $1); }
	| error ';'	{ printf("recovered\n"); }
	;
e	: e '+' e	{ $$ = $1 + $3; }
	| e '-' e	{ $$ = $1 - $3; }
	| e '*' e	{ $$ = $1 * $3; }
	| '(' e ')'	{ $$ = $2; }
	| NUM		{ printf("num %d\n", $1); }
	| 'x'		{ $$ = 0; }
	;
)";

TEST(Verbose, ExpressionStatementMessages) {
    const std::string failed = "result 1 nerrs 1\n";
    check_cases(kStatements, kVerbose, {
        // The operand after an operator.  Internal numbers: NUM 3, '+' 4,
        // '-' 5, '*' 6, 'x' 7, '=' 8, ';' 9, '(' 10, ')' 11.
        {"1 + ;", "num 1\nerror: syntax error, unexpected ';', expecting NUM or 'x' or '('\nrecovered\n"
                  "result 0 nerrs 1\n"},
        // The state after NUM has nothing but its default reduction, which
        // it makes before reading: ')' is read after the expression.
        {"1 ) ; 2 ;", "num 1\nerror: syntax error, unexpected ')', expecting '+' or '-' or '*' or ';'\n"
                      "recovered\nnum 2\nvalue 2\nresult 0 nerrs 1\n"},
        // After 'x', '=' and the four tokens that follow an expression
        // would do: more than four, so none are named.
        {"x ) ;", "error: syntax error, unexpected ')'\nrecovered\nresult 0 nerrs 1\n"},
        // Inside parentheses 'x' is only an expression.
        {"( x = 1 ) ;", "error: syntax error, unexpected '=', expecting '+' or '-' or '*' or ')'\nrecovered\n"
                        "result 0 nerrs 1\n"},
        {"x = 1", "num 1\nerror: syntax error, unexpected end of input, expecting '+' or '-' or '*' or ';'\n" +
                      failed},
        // The error token, which this state could shift, and $illegal.
        // are never named.
        {"x = 1 ; )", "num 1\nassign 1\nerror: syntax error, unexpected ')', expecting end of input or NUM or "
                      "'x' or '('\n" + failed},
        {"( #300", "error: syntax error, unexpected token number 300, expecting NUM or 'x' or '('\n" + failed},
    });
}

// Random grammars over the tokens 'a' to 'g' (declared in that order, so
// their internal numbers follow it) and the nonterminals S, A, B and C.
// An alternative is a string of those letters; '_' stands for no symbol.
struct RandomGrammar {
    std::map<char, std::vector<std::string>> rules;
};

const std::string kTokens = "abcdefg";
const std::string kNonterminals = "SABC";

bool is_nonterminal(char c) { return kNonterminals.find(c) != std::string::npos; }

RandomGrammar random_grammar(std::mt19937 &random) {
    RandomGrammar g;
    auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    for (char lhs : kNonterminals)
        for (int alternatives = 1 + pick(3); alternatives > 0; --alternatives) {
            std::string rhs;
            for (int length = pick(5); length > 0; --length)
                rhs += pick(5) < 3 ? kTokens[pick(static_cast<int>(kTokens.size()))]
                                   : kNonterminals[pick(static_cast<int>(kNonterminals.size()))];
            g.rules[lhs].push_back(rhs);
        }
    return g;
}

// A cyclic grammar (some A derives A) makes a parser that loops forever:
// none of those.
bool is_cyclic(const RandomGrammar &g) { return test_support::has_self_derivation(g.rules); }

std::string grammar_text(const RandomGrammar &g) {
    std::string text = "%{\nvoid yyerror(const char *);\n%}\n%token 'a' 'b' 'c' 'd' 'e' 'f' 'g'\n%%\n";
    for (char lhs : kNonterminals) {
        text += std::string(1, lhs) + "\t:";
        const auto &alternatives = g.rules.at(lhs);
        for (size_t k = 0; k < alternatives.size(); ++k) {
            if (k > 0) text += "\n\t|";
            for (char c : alternatives[k]) text += is_nonterminal(c) ? std::string(" ") + c : std::string(" '") + c + "'";
        }
        text += "\n\t;\n";
    }
    return text;
}

// The least height of a derivation tree of each nonterminal, or none for
// a nonterminal that derives no string of tokens.
std::map<char, int> derivation_heights(const RandomGrammar &g) {
    std::map<char, int> height;
    auto alternative_height = [&](const std::string &rhs) {
        int highest = 0;
        for (char c : rhs) {
            if (!is_nonterminal(c)) continue;
            if (!height.count(c)) return -1;
            highest = std::max(highest, height[c]);
        }
        return highest + 1;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto &[lhs, alternatives] : g.rules)
            for (const std::string &rhs : alternatives) {
                const int h = alternative_height(rhs);
                if (h > 0 && (!height.count(lhs) || h < height[lhs])) {
                    height[lhs] = h;
                    changed = true;
                }
            }
    }
    return height;
}

// A sentence of the grammar by random derivation among the alternatives
// that derive tokens; past a depth the lowest alternative is taken, so
// that it ends.
std::string random_sentence(const RandomGrammar &g, const std::map<char, int> &height, std::mt19937 &random,
                            char symbol, int depth) {
    if (!is_nonterminal(symbol)) return std::string(1, symbol);
    std::vector<std::string> usable;
    for (const std::string &rhs : g.rules.at(symbol)) {
        int highest = 0;
        for (char c : rhs)
            if (is_nonterminal(c)) highest = height.count(c) ? std::max(highest, height.at(c)) : 1 << 20;
        if (highest < (depth > 6 ? height.at(symbol) : 1 << 20)) usable.push_back(rhs);
    }
    const std::string rhs = usable[random() % usable.size()];
    std::string text;
    for (char c : rhs) text += random_sentence(g, height, random, c, depth + 1);
    return text.size() > 40 ? text.substr(0, 40) : text;
}

// Inputs near the language: sentences, sentences with one token dropped,
// added or changed, and short random strings.
std::vector<std::string> random_inputs(const RandomGrammar &g, std::mt19937 &random) {
    const std::map<char, int> height = derivation_heights(g);
    std::set<std::string> inputs;
    auto token = [&] { return kTokens[random() % kTokens.size()]; };
    for (int k = 0; k < 12; ++k) {
        const std::string sentence = random_sentence(g, height, random, 'S', 0);
        inputs.insert(sentence);
        const size_t at = random() % (sentence.size() + 1);
        if (at < sentence.size()) {
            inputs.insert(sentence.substr(0, at) + sentence.substr(at + 1));
            inputs.insert(sentence.substr(0, at) + token() + sentence.substr(at + 1));
        }
        inputs.insert(sentence.substr(0, at) + token() + sentence.substr(at));
    }
    for (int k = 0; k < 12; ++k) {
        std::string text;
        for (size_t length = random() % 6; length > 0; --length) text += token();
        inputs.insert(text);
    }
    return {inputs.begin(), inputs.end()};
}

// Parses each line of standard input and prints "ok", or the position of
// the token that caused the first syntax error (the length of the line
// for its end) and the message.
const char *const kLineParser = R"(
#include <stdio.h>
#include <string.h>

static char line[256];
static int next;		/* where yylex reads */
static int last;		/* where the last token it returned stood */
static char message[256];

int yylex(void)
{
  last = next;
  if (line[next] == 0)
    return 0;
  return (unsigned char) line[next++];
}

void yyerror(const char *text)
{
  if (message[0] == 0)
    {
      strncpy(message, text, sizeof message - 1);
      sprintf(message + strlen(message), " at %d", last);
    }
}

int main(void)
{
  while (fgets(line, sizeof line, stdin))
    {
      line[strcspn(line, "\n")] = 0;
      next = last = 0;
      message[0] = 0;
      if (yyparse() == 0)
	printf("ok\n");
      else
	printf("%s\n", message);
    }
  return 0;
}
)";

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Where the first error stands in a line of kLineParser's output, or -1.
int error_position(const std::string &line) {
    if (line == "ok") return -1;
    return std::stoi(line.substr(line.rfind(' ') + 1));
}

bool is_syntax_error(const std::string &line) { return line.rfind("syntax error", 0) == 0; }

std::string token_name(char token) { return token == 0 ? "end of input" : std::string("'") + token + "'"; }

// For every rejected input the verbose parser's message must name what
// the parser itself accepts after the failing prefix: each token is tried
// there with the plain parser, which shows by how far it gets whether the
// token could be shifted.
TEST(Verbose, ExpectedTokensAgreeWithTryingEveryTokenOnRandomGrammars) {
    int grammars = 0, messages = 0, listed = 0;
    std::mt19937 random(2024);
    while (grammars < 36) {
        RandomGrammar g = random_grammar(random);
        if (is_cyclic(g) || !derivation_heights(g).count('S')) continue;
        TempDir dir;
        dir.write("g.y", grammar_text(g) + "%%\n" + kLineParser);
        RunResult generated = test_support::run_murla(dir.path(), murla_arguments({"g.y"}, ""));
        ASSERT_EQ(generated.exit_code, 0) << generated.err << grammar_text(g);
        ++grammars;
        SCOPED_TRACE(grammar_text(g));
        std::vector<RunResult> builds = run_parallel(dir, {
            "'" MURLA_C_COMPILER "' " + c_flags("c89") + " -Werror -DYYERROR_VERBOSE=1 g.tbc -o verbose 2>&1",
            "'" MURLA_C_COMPILER "' " + c_flags("c89") + " -Werror g.tbc -o plain 2>&1",
        });
        for (const auto &built : builds) ASSERT_EQ(built.exit_code, 0) << built.out;

        const std::vector<std::string> inputs = random_inputs(g, random);
        std::string text;
        for (const auto &input : inputs) text += input + "\n";
        dir.write("inputs", text);
        const std::vector<std::string> verbose = lines_of(test_support::run_shell(dir.path(), "./verbose < inputs").out);
        ASSERT_EQ(verbose.size(), inputs.size());

        // Each input again, and after a syntax error its failing prefix
        // followed by nothing and by each token.
        const std::string tries = std::string(1, '\0') + kTokens;
        std::string queries;
        for (size_t k = 0; k < inputs.size(); ++k) {
            queries += inputs[k] + "\n";
            if (!is_syntax_error(verbose[k])) continue;
            const std::string prefix = inputs[k].substr(0, static_cast<size_t>(error_position(verbose[k])));
            for (char token : tries) queries += prefix + (token ? std::string(1, token) : "") + "\n";
        }
        dir.write("queries", queries);
        const std::vector<std::string> plain = lines_of(test_support::run_shell(dir.path(), "./plain < queries").out);

        size_t query = 0;
        for (size_t k = 0; k < inputs.size(); ++k) {
            SCOPED_TRACE("input \"" + inputs[k] + "\"");
            ASSERT_LT(query, plain.size());
            // Both parsers stop at the same token; a stack overflow (a
            // grammar whose empty rules nest without end) is the same too.
            const std::string &same = plain[query++];
            EXPECT_EQ(error_position(same), error_position(verbose[k])) << same << "\n" << verbose[k];
            if (!is_syntax_error(verbose[k])) {
                EXPECT_EQ(same, verbose[k]);
                continue;
            }
            const int at = error_position(verbose[k]);
            ASSERT_LE(query + tries.size(), plain.size());
            // A token that overflows the stack before it is shifted leaves
            // the list unknown, and then no list is given.
            std::vector<char> acceptable;
            bool unknown = false;
            for (char token : tries) {
                const std::string &tried = plain[query++];
                if (error_position(tried) < 0 || error_position(tried) > at)
                    acceptable.push_back(token);
                else if (!is_syntax_error(tried))
                    unknown = true;
            }
            const char bad = static_cast<size_t>(at) < inputs[k].size() ? inputs[k][static_cast<size_t>(at)] : 0;
            std::string expected = "syntax error, unexpected " + token_name(bad);
            if (!unknown && acceptable.size() <= 4) {
                for (size_t m = 0; m < acceptable.size(); ++m)
                    expected += (m == 0 ? ", expecting " : " or ") + token_name(acceptable[m]);
                listed += !acceptable.empty();
            }
            EXPECT_EQ(verbose[k], expected + " at " + std::to_string(at));
            ++messages;
        }
    }
    // The grammars give enough errors of both kinds (about 1000, of which
    // 40 have more than four tokens to name).
    EXPECT_GT(messages, 500);
    EXPECT_GT(listed, messages / 2);
    EXPECT_GT(messages - listed, 20);
}

}  // namespace

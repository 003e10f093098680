// The direct parser against the table parser: seeded random grammars with
// actions, mid-rule actions, error rules, YYERROR and precedence, each
// generated both ways, compiled alike and run on the same random token
// lines.  Every line of output (each action's rule, value and location,
// every message, the result and the error count) and, with the trace on,
// every trace line must be the same.
#include "parsers/parser_harness.h"
#include "support/self_derivation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace parser_test;

const std::string kTokens = "abcdefg";
const std::string kNonterminals = "SABC";

bool is_nonterminal(char c) { return kNonterminals.find(c) != std::string::npos; }

// An alternative: its symbols ('E' for the error token), where a mid-rule
// action stands (-1: none), and whether its action may say YYERROR.
struct Alternative {
    std::string symbols;
    int mid_action = -1;
    bool may_fail = false;
    bool bare = false;  // no action of its own
};

struct RandomGrammar {
    std::map<char, std::vector<Alternative>> rules;
    bool precedence = false;
};

RandomGrammar random_grammar(std::mt19937 &random) {
    RandomGrammar g;
    auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    g.precedence = pick(2) == 0;
    for (char lhs : kNonterminals) {
        for (int count = 1 + pick(3); count > 0; --count) {
            Alternative alternative;
            for (int length = pick(5); length > 0; --length)
                alternative.symbols += pick(5) < 3 ? kTokens[pick(static_cast<int>(kTokens.size()))]
                                                   : kNonterminals[pick(static_cast<int>(kNonterminals.size()))];
            if (!alternative.symbols.empty() && pick(4) == 0)
                alternative.mid_action = pick(static_cast<int>(alternative.symbols.size()));
            alternative.may_fail = pick(6) == 0;
            alternative.bare = alternative.mid_action < 0 && pick(2) == 0;
            g.rules[lhs].push_back(alternative);
        }
        // Error rules: "error" alone, or followed by a token.
        if (pick(3) == 0) {
            Alternative recovery;
            recovery.symbols = std::string("E") + (pick(2) ? std::string(1, kTokens[pick(7)]) : "");
            g.rules[lhs].push_back(recovery);
        }
    }
    return g;
}

// A grammar in which some nonterminal derives itself loops for ever: none
// of those.  Mid-rule actions are empty rules and so vanish.
bool is_cyclic(const RandomGrammar &g) {
    std::map<char, std::vector<std::string>> rules;
    for (const auto &[lhs, alternatives] : g.rules)
        for (const Alternative &a : alternatives) rules[lhs].push_back(a.symbols);
    return test_support::has_self_derivation(rules);
}

// A symbol as the grammar names it; `suffix` follows the nonterminals' names.
std::string symbol_text(char c, const std::string &suffix) {
    if (c == 'E') return " error";
    return is_nonterminal(c) ? std::string(" ") + c + suffix : std::string(" '") + c + "'";
}

// Each action (but those of the bare alternatives) prints its rule, the value and location it starts with and
// the values of its elements, then makes a value of them.
std::string action_text(int rule, size_t length, bool may_fail) {
    std::string text = " { printf(\"r" + std::to_string(rule) +
                       " $$=%d @$=%d.%d-%d.%d\", $$, yyloc.first_line, yyloc.first_column, yyloc.last_line, "
                       "yyloc.last_column);";
    std::string value = "$$ = " + std::to_string(rule);
    for (size_t k = 1; k <= length; ++k) {
        const std::string n = std::to_string(k);
        text += " printf(\" %d@%d\", $" + n + ", @" + n + ".last_column);";
        value += " + " + std::to_string(k + 1) + " * $" + n;
    }
    text += " printf(\"\\n\"); " + value + ";";
    if (may_fail) text += " if (++failures % 3 == 0) { printf(\"YYERROR\\n\"); YYERROR; }";
    return text + " }";
}

const char *const kDeclarations =
    "%{\n#include <stdio.h>\nvoid yyerror(const char *);\nint failures;\n%}\n"
    "%token 'a' 'b' 'c' 'd' 'e' 'f' 'g'\n";

// The rules of `g`, their nonterminals named with `suffix`, numbered on
// from `rule` in the actions' texts.
std::string grammar_rules(const RandomGrammar &g, const std::string &suffix, int &rule) {
    std::string text;
    for (char lhs : kNonterminals) {
        text += std::string(1, lhs) + suffix + "\t:";
        const auto &alternatives = g.rules.at(lhs);
        for (size_t k = 0; k < alternatives.size(); ++k) {
            const Alternative &a = alternatives[k];
            if (k > 0) text += "\n\t|";
            size_t length = 0;
            for (size_t m = 0; m < a.symbols.size(); ++m) {
                if (static_cast<int>(m) == a.mid_action) {
                    const std::string before = m > 0 ? ", $" + std::to_string(m) : ", 0";
                    text += " { printf(\"mid " + std::to_string(rule + 1) + " %d\\n\"" + before + "); }";
                    ++length;
                }
                text += symbol_text(a.symbols[m], suffix);
                ++length;
            }
            ++rule;
            if (!a.bare) text += action_text(rule, length, a.may_fail);
        }
        text += "\n\t;\n";
    }
    return text;
}

// With `inside_yyparse`, one more rule has an action that names one of
// yyparse's own variables, as only an action inside yyparse may: its
// direct parser keeps every state a label of yyparse instead of a function.
std::string grammar_text(const RandomGrammar &g, bool inside_yyparse = false) {
    std::string text = kDeclarations;
    if (g.precedence) text += "%left 'a' 'b'\n%right 'c'\n%nonassoc 'd'\n";
    int rule = 0;
    text += "%%\n" + grammar_rules(g, "", rule);
    if (inside_yyparse) text += "S\t: 'g' 'f' 'e' { printf(\"depth %d\\n\", (int) (yyssp - yyss)); $$ = 0; }\n\t;\n";
    return text;
}

// Parses each line of its input file: a-g are the tokens, '#' a number
// the grammar does not know, '-' a negative number (end of input).  Each
// token's value is its position and its location its column.  Prints the
// messages, the result and the error count of every line.  With a second
// argument the trace is on.
const char *const kLineParser = R"(
#include <string.h>

static char line[256];
static int next;

int yylex(void)
{
  int c;
  c = (unsigned char) line[next];
  yylloc.first_line = yylloc.last_line = 1;
  yylloc.first_column = next + 1;
  yylloc.last_column = next + 1;
  yylval = 100 + next;
  if (c == 0)
    return 0;
  next++;
  if (c == '#')
    return 1000;
  if (c == '-')
    return -7;
  return c;
}

void yyerror(const char *text)
{
  printf("error: %s at %d\n", text, next);
}

int main(int argc, char **argv)
{
  FILE *input = argc > 1 ? fopen(argv[1], "r") : 0;
  int result;
  if (!input)
    return 99;
#if YYDEBUG
  yydebug = argc > 2;
#endif
  while (fgets(line, sizeof line, input))
    {
      line[strcspn(line, "\n")] = 0;
      next = 0;
      printf("line %s\n", line);
      result = yyparse();
      printf("result %d nerrs %d\n", result, yynerrs);
      fflush(stdout);
    }
  fclose(input);
  return 0;
}
)";

// Random token lines, mostly of the grammar's tokens, some with an
// unknown number or a negative end of input in them.
std::string random_lines(std::mt19937 &random) {
    std::string lines;
    const std::string alphabet = kTokens + kTokens + "#-";
    for (int k = 0; k < 40; ++k) {
        for (size_t length = random() % 30; length > 0; --length) lines += alphabet[random() % alphabet.size()];
        lines += '\n';
    }
    return lines;
}

// The builds compared: each made from the table parser and from the
// direct one.  Small stacks make them grow, and overflow in one build.
struct Variant {
    const char *name;
    const char *flags;
    bool trace;
};
const Variant kVariants[] = {
    {"plain", "-DYYINITDEPTH=2", false},
    {"verbose", "-DYYERROR_VERBOSE=1 -DYYINITDEPTH=3", false},
    {"small", "-DYYINITDEPTH=2 -DYYMAXDEPTH=6", false},
    // The trace writes the whole stack after every step: a stack held to a
    // few hundred entries keeps a parse that runs into YYMAXDEPTH short.
    {"trace", "-DYYDEBUG=1 -DYYERROR_VERBOSE=1 -DYYMAXDEPTH=300", true},
    {"debug_off", "-DYYDEBUG=1", false},
    // The functions of the states hand over to the table driver every few
    // calls deep, and take over again.
    {"frames", "-DYYASCENT_DEPTH=3 -DYYERROR_VERBOSE=1", false},
};

// Generates `text` as the table parser and the direct one, builds both in
// every variant and runs them on `lines`: every output line and message
// must be the same.  Returns the lines compared; `direct_text` gets the
// direct parser's text.
long compare_direct_with_table(const std::string &text, const std::string &lines, std::string &direct_text) {
    TempDir dir;
    dir.write("t.y", text + "%%\n" + kLineParser);
    dir.write("d.y", text + "%%\n" + kLineParser);
    RunResult table = test_support::run_murla(dir.path(), {"t.y"});
    EXPECT_EQ(table.exit_code, 0) << table.err;
    RunResult direct = test_support::run_murla(dir.path(), {"--direct", "d.y"});
    EXPECT_EQ(direct.exit_code, 0) << direct.err;
    direct_text = dir.read("d.tbc");
    EXPECT_NE(direct_text, dir.read("t.tbc"));

    std::vector<std::string> commands;
    for (const Variant &v : kVariants)
        for (const char *mode : {"t", "d"})
            commands.push_back("'" MURLA_C_COMPILER "' " + c_flags("c89") + " -Werror " + v.flags + " " + mode +
                               ".tbc -o " + mode + "_" + v.name + " 2>&1");
    bool built_all = true;
    for (const RunResult &built : run_parallel(dir, commands)) {
        EXPECT_EQ(built.exit_code, 0) << built.out;
        built_all = built_all && built.exit_code == 0;
    }
    if (!built_all) return 0;

    dir.write("lines.txt", lines);
    long lines_compared = 0;
    for (const Variant &v : kVariants) {
        SCOPED_TRACE(v.name);
        const std::string arguments = std::string(" lines.txt") + (v.trace ? " trace" : "");
        const std::vector<RunResult> runs =
            run_parallel(dir, {"timeout 20 ./t_" + std::string(v.name) + arguments,
                               "timeout 20 ./d_" + std::string(v.name) + arguments});
        EXPECT_EQ(runs[0].exit_code, 0) << runs[0].err;
        EXPECT_EQ(runs[1].exit_code, 0);
        EXPECT_EQ(runs[1].out, runs[0].out);
        EXPECT_EQ(runs[1].err, runs[0].err);
        lines_compared += std::count(runs[0].out.begin(), runs[0].out.end(), '\n');
    }
    return lines_compared;
}

RandomGrammar acyclic_random_grammar(std::mt19937 &random) {
    for (;;) {
        RandomGrammar g = random_grammar(random);
        if (!is_cyclic(g)) return g;
    }
}

TEST(DirectSameness, RandomGrammarsAndTokensGiveTheSameOutputAndTrace) {
    std::mt19937 random(4711);
    long lines_compared = 0;
    for (int grammars = 0; grammars < 40; ++grammars) {
        // Every other grammar's direct parser is written as labels of
        // yyparse, the others' as functions.
        const bool inside_yyparse = grammars % 2 == 1;
        const std::string text = grammar_text(acyclic_random_grammar(random), inside_yyparse);
        SCOPED_TRACE(text);
        std::string direct_text;
        lines_compared += compare_direct_with_table(text, random_lines(random), direct_text);
        EXPECT_NE(direct_text.find(inside_yyparse ? "goto yydirect_table" : "yyascent_run("), std::string::npos);
        if (HasFailure()) return;
    }
    // Far more lines than inputs: the actions and messages ran.
    EXPECT_GT(lines_compared, 40L * 6 * 40 * 3);
}

// A grammar of many states translates the tokens it reads out of line,
// and its yyparse goes without gcc's slowest passes: twenty random
// grammars side by side, each chosen by the first two tokens of a line.
TEST(DirectSameness, LargeGrammarsWithTheirReadsOutOfLineGiveTheSameOutputAndTrace) {
    std::mt19937 random(1213);
    std::string top = "top\t:";
    std::string rules;
    int rule = 20;  // the top rules come first
    for (int k = 0; k < 20; ++k) {
        const std::string suffix = std::to_string(k);
        top += std::string(k > 0 ? "\n\t|" : "") + " '" + kTokens[k / 7] + "' '" + kTokens[k % 7] + "' S" + suffix;
        rules += grammar_rules(acyclic_random_grammar(random), suffix, rule);
    }
    const std::string text = std::string(kDeclarations) + "%%\n" + top + "\n\t;\n" + rules;
    SCOPED_TRACE(text);
    std::string lines;
    for (int k = 0; k < 4; ++k) lines += random_lines(random);
    std::string direct_text;
    const long lines_compared = compare_direct_with_table(text, lines, direct_text);
    EXPECT_NE(direct_text.find("yytoken = yydirect_token(yychar)"), std::string::npos);
    EXPECT_NE(direct_text.find("__optimize__(\"no-gcse\", \"no-thread-jumps\")))\n#endif\n\nint\nyyparse("),
              std::string::npos);
    EXPECT_GT(lines_compared, 160L * 5 * 2);
}

// A grammar whose scanner switches the trace on when it meets a '!' (the
// token after it is the one it returns) and whose action of '@' does the
// same: the trace lines of the direct parser from there on are the table
// parser's, the line of that token's reading and the stack after that
// reduction included.
const char *const kTraceSwitchedOn = R"grammar(%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *text);
%}
%token NUM
%%
list	: /* empty */
	| list item
	;
item	: NUM		{ printf("num %d\n", $1); }
	| '@'		{ yydebug = 1; printf("on in an action\n"); }
	| '(' list ')'
	| error ';'	{ printf("recovered\n"); }
	;
%%
static const char *input;

int yylex(void)
{
  int c = (unsigned char) *input;
  if (c == '!')
    {
      yydebug = 1;
      c = (unsigned char) *++input;
    }
  if (c == 0)
    return 0;
  input++;
  if (c >= '0' && c <= '9')
    {
      yylval = c - '0';
      return NUM;
    }
  return c;
}

void yyerror(const char *text)
{
  printf("error: %s\n", text);
}

int main(void)
{
  static const char *const lines[] = {"12!3(4)5", "1(2!)3", "1@2(3)4", "(@)", "!", "1!;2", "1)!;2", "@)3;4"};
  unsigned k;
  for (k = 0; k < sizeof lines / sizeof lines[0]; k++)
    {
      int result;
      yydebug = 0;
      input = lines[k];
      printf("line %s\n", lines[k]);
      fflush(stdout);
      fprintf(stderr, "line %s\n", lines[k]);
      result = yyparse();
      printf("result %d\n", result);
      fflush(stdout);
    }
  return 0;
}
)grammar";

TEST(DirectSameness, TraceSwitchedOnInTheMiddleOfAParseHasTheTableParsersLines) {
    TempDir dir;
    dir.write("t.y", kTraceSwitchedOn);
    dir.write("d.y", kTraceSwitchedOn);
    ASSERT_EQ(test_support::run_murla(dir.path(), {"t.y"}).exit_code, 0);
    ASSERT_EQ(test_support::run_murla(dir.path(), {"--direct", "d.y"}).exit_code, 0);
    for (const char *mode : {"t", "d"}) {
        const RunResult built = test_support::run_shell(
            dir.path(), "'" MURLA_C_COMPILER "' " + c_flags("c89") + " -Werror -DYYDEBUG=1 " + mode + ".tbc -o " +
                            mode + " 2>&1");
        ASSERT_EQ(built.exit_code, 0) << built.out;
    }
    const RunResult table = test_support::run_program(dir.path(), dir.file("t"), {});
    const RunResult direct = test_support::run_program(dir.path(), dir.file("d"), {});
    EXPECT_EQ(table.exit_code, 0);
    EXPECT_NE(table.err.find("Reading NUM in state 1\nShifting NUM"), std::string::npos) << table.err;
    EXPECT_NE(table.out.find("recovered"), std::string::npos) << table.out;
    EXPECT_EQ(direct.out, table.out);
    EXPECT_EQ(direct.err, table.err);
}

// Which form each grammar's direct parser takes: functions, unless the
// parser is pure, has parameters or destructors, or an action names one
// of yyparse's own variables (directly, or through a macro of the
// grammar's C text) or returns.
TEST(DirectSameness, EachGrammarGetsTheFormItsCodeAllows) {
    const std::string rules = "%%\nS\t: S 'a' { $$ = $1 + 1; }\n\t| 'b' { $$ = 0; }\n\t;\n";
    struct FormCase {
        const char *name;
        std::string text;
        bool functions;
    };
    const std::string scanner_names = "%{\nint yy_scan_string(const char *);\nextern int yylineno;\n%}\n";
    const FormCase cases[] = {
        {"plain", rules, true},
        {"scanner's names", scanner_names + rules, true},
        {"pure", "%pure_parser\n" + rules, false},
        {"parameter", "%parse-param { int *count }\n" + rules, false},
        {"destructor", "%destructor { (void) $$; } S\n" + rules, false},
        {"variable", "%%\nS\t: S 'a' { $$ = (int) (yyssp - yyss); }\n\t| 'b' { $$ = 0; }\n\t;\n", false},
        {"macro", "%{\n#define DEPTH ((int) (yyssp - yyss))\n%}\n" +
                      std::string("%%\nS\t: S 'a' { $$ = DEPTH; }\n\t| 'b' { $$ = 0; }\n\t;\n"), false},
        {"return", "%%\nS\t: S 'a' { if ($1 > 5) return 3; }\n\t| 'b' { $$ = 0; }\n\t;\n", false},
    };
    for (const FormCase &each : cases) {
        SCOPED_TRACE(each.name);
        TempDir dir;
        dir.write("g.y", std::string(kDeclarations) + each.text);
        RunResult run = test_support::run_murla(dir.path(), {"--direct", "g.y"});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const std::string text = dir.read("g.tbc");
        EXPECT_EQ(text.find("yyascent_run(") != std::string::npos, each.functions);
        EXPECT_EQ(text.find("goto yydirect_table") != std::string::npos, !each.functions);
    }
}

// An action that sets @$ through a macro of the grammar's, which murla
// cannot read as such, and then reads @1: in both parsers @1 keeps its
// own location.
TEST(DirectSameness, ALocationSetThroughAMacroLeavesTheFirstSymbolsOwn) {
    const std::string text = std::string(kDeclarations) +
                             "%{\n#define MOVE_START(to) (yyloc.first_column = (to))\n"
                             "#define START (yyloc.first_column)\n%}\n"
                             "%%\nS\t: S 'a' 'b' { MOVE_START(90); printf(\"%d %d %d\\n\", START, "
                             "@1.first_column, @2.first_column); }\n\t| 'c'\n\t;\n";
    SCOPED_TRACE(text);
    std::string direct_text;
    const long lines_compared = compare_direct_with_table(text, "cabab\ncab\n", direct_text);
    EXPECT_NE(direct_text.find("yyascent_run("), std::string::npos);
    EXPECT_GT(lines_compared, 6L * 4);
}

// A state that shifts more tokens than one small switch holds splits its
// switch by comparisons: each token it shifts must still find its case,
// and every other one the state's default reduction.  The same grammar
// is written in the form of functions, and in that of labels with an
// action that names yyssp.
TEST(DirectSameness, AStateOfManyTokensFindsEachOfThem) {
    for (const bool labels : {false, true}) {
        SCOPED_TRACE(labels ? "labels" : "functions");
        const std::string text =
            std::string(kDeclarations) +
            "%%\nS\t: S X { printf(\"X %d\\n\", $2); }\n\t| X { printf(\"X %d\\n\", $1); }\n\t;\n"
            "X\t: 'a' { $$ = 1; }\n\t| 'a' 'b' { $$ = 2; }\n\t| 'a' 'c' { $$ = 3; }\n"
            "\t| 'a' 'd' { $$ = 4; }\n\t| 'a' 'e' { $$ = 5; }\n\t| 'f' 'g' { $$ = 6;" +
            (labels ? " (void) yyssp;" : "") + " }\n\t;\n";
        std::string direct_text;
        const long lines_compared =
            compare_direct_with_table(text, "ab\nac\nad\nae\naa\nadaeabac\nfgad\nag\na#d\n", direct_text);
        EXPECT_NE(direct_text.find(labels ? "goto yydirect_table" : "yyascent_run("), std::string::npos);
        EXPECT_NE(direct_text.find("  if (yy"), std::string::npos);
        EXPECT_GT(lines_compared, 6L * 9 * 2);
    }
}

}  // namespace

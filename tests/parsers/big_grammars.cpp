// Grammars past the 16-bit limits, end to end: a grammar file of more than
// 32767 lines, packed tables of more than 32000 positions, and more than
// 32767 states, items and symbols.  Each grammar is built here, murla runs
// on it, and the parser is compiled and run on a valid and an invalid
// sentence.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/big_grammar_text.h"
#include "support/table_decoder.h"

namespace {

using namespace parser_test;

// The element text of a table that opens with 0 and holds `value` next.
std::string second_element(const std::string &type, const std::string &name, int value) {
    char text[80];
    std::snprintf(text, sizeof text, "\nstatic %s %s[] = {     0,\n%6d", type.c_str(), name.c_str(),
                  value);
    return text;
}

// The rule and its action come after 40000 empty lines: messages, #line,
// yyrline and the trace name the real lines.
TEST(BigGrammars, LinesPastSixteenBits) {
    const std::string head = prologue() + "%token NUM\n%%\n" + std::string(40000, '\n');
    const int rule_line = static_cast<int>(std::count(head.begin(), head.end(), '\n')) + 1;
    const std::string rule = "top : NUM { printf(\"value %d\\n\", $1); }\n    ;\n";
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", head + rule));
    const std::string text = dir.read("g.tbc");
    EXPECT_NE(text.find("#line " + std::to_string(rule_line) + " \"g.y\"\n"), std::string::npos);
    EXPECT_NE(text.find(second_element("int", "yyrline", rule_line)), std::string::npos);

    // C89 knows #line numbers up to 32767 only; C99 takes every one.
    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c99") + " -Werror -DYYDEBUG=1", "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    RunResult run = run_on(dir, "g", "7", true);
    EXPECT_EQ(run.out, "value 7\nresult 0 nerrs 0\n");
    EXPECT_NE(run.err.find("Reducing by rule 1 (line " + std::to_string(rule_line) + "): top: NUM\n"),
              std::string::npos)
        << run.err;

    // An error two lines further on names its line.
    dir.write("bad.y", head + "top : NUM ;\n\n:\n");
    RunResult bad = test_support::run_murla(dir.path(), {"bad.y"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_EQ(bad.err, "\"bad.y\", line " + std::to_string(rule_line + 2) + ": illegal input\n");
}

// Every operator on its own precedence level, each tighter than the one
// before: in the state after "e op_i e" the operators up to op_i reduce and
// the later ones shift, so the rows hold 255, 254, ... entries, all
// different, and need about 256 * 255 / 2 = 32640 positions.  Every value
// still fits the old types.
TEST(BigGrammars, PackedTablesPastThirtyTwoThousandPositions) {
    std::string grammar = prologue();
    std::string rules = "top : e { printf(\"value %d\\n\", $1); } ;\ne : NUM\n";
    for (int i = 1; i <= 256; ++i) {
        grammar += "%left op" + std::to_string(i) + "\n";
        rules += "  | e op" + std::to_string(i) + " e { $$ = $1 - $3; }\n";
    }
    grammar += "%token NUM\n%%\n" + rules + "  ;\n";
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", grammar));
    const std::string text = dir.read("g.tbc");
    EXPECT_GT(test_support::defined_value(text, "YYLAST"), 32000);
    EXPECT_NE(text.find("\nstatic short yytable[] = {"), std::string::npos);
    EXPECT_NE(text.find("\n#define\tYYFLAG\t\t-32768\n"), std::string::npos);

    RunResult built =
        compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror -DYYERROR_VERBOSE=1", "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    // op_i is 257 + i.  op2 binds tighter than op1, op256 tighter than
    // op255.
    EXPECT_EQ(run_on(dir, "g", "9 #258 2 #259 3").out, "value 10\nresult 0 nerrs 0\n");
    EXPECT_EQ(run_on(dir, "g", "1 #512 9 #513 2 #513 3").out, "value -3\nresult 0 nerrs 0\n");
    EXPECT_EQ(run_on(dir, "g", "9 #258 #259 3").out,
              "error: syntax error, unexpected op2, expecting NUM\nresult 1 nerrs 1\n");
}

// 16400 tokens and nonterminals, 98400 items and about 65600 states: the
// reduction of the second n_i uncovers a state numbered above 32767 on the
// parser's stack, where a short would not hold it, and C89 still takes the
// file's #line directives.
TEST(BigGrammars, StatesItemsAndSymbolsPastSixteenBits) {
    const int n = 16400;
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", test_support::many_states_grammar(prologue(), n)));
    const std::string text = dir.read("g.tbc");
    EXPECT_GT(test_support::defined_value(text, "YYFINAL"), 4 * n);
    EXPECT_NE(text.find("\n#define\tYYFLAG\t\t-2147483648\n#define\tYYNTBASE\t" +
                        std::to_string(n + 4) + "\n#define\tYYSTATE_TYPE\tint\n"),
              std::string::npos);
    // Nonterminal numbers pass 32767; rule lengths do not.
    EXPECT_NE(text.find("\nstatic int yyr1[] = {"), std::string::npos);
    EXPECT_NE(text.find("\nstatic short yyr2[] = {"), std::string::npos);

    std::vector<Build> builds = all_builds("g.tbc", "g", "-DYYERROR_VERBOSE=1", kCxxStrings);
    std::vector<RunResult> results = build_all(dir, builds);
    // T_i is 258 + i.  The last items reach the states numbered highest.
    const std::string last = "#" + std::to_string(258 + n - 1);
    dir.write("good.txt", "#258 #258 #258 #16258 #16258 #16258 " + last + " " + last + " " + last);
    dir.write("bad.txt", "#16258 #16258 #16258 #16259 #16260");
    for (size_t k = 0; k < builds.size(); ++k) {
        ASSERT_EQ(results[k].exit_code, 0) << builds[k].command << "\n" << results[k].out;
        const std::string program = dir.file(builds[k].program);
        EXPECT_EQ(test_support::run_program(dir.path(), program, {"good.txt"}).out,
                  "result 0 nerrs 0\n");
        EXPECT_EQ(test_support::run_program(dir.path(), program, {"bad.txt"}).out,
                  "error: syntax error, unexpected T16002, expecting T16001\nresult 1 nerrs 1\n")
            << builds[k].program;
    }
}

}  // namespace

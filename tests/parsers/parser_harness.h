// Helpers for the parser tests: generate a parser with the built murla,
// compile it with the system C or C++ compiler and run it.
#pragma once

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "support/cli_run.h"

namespace parser_test {

using test_support::RunResult;
using test_support::TempDir;

// Trailing code shared by the test grammars.  yylex reads the file named by
// argv[1]: blanks separate tokens; a run of digits is NUM with its value in
// yylval; #n returns the number n itself (any int, for out-of-range
// tests); any other character is returned as its code.  Each token's
// location is its column (from 1) on line 1.  yyerror prints to stdout, and
// main prints the result of yyparse and yynerrs.  With a second argument
// and YYDEBUG the trace is switched on.
inline const char *const kHarness = R"(
#include <ctype.h>
#include <stdlib.h>

static char harness_text[1 << 20];
static int harness_pos;

#ifdef YYIMPURE
#define HARNESS_LVAL (*harness_lvalp)
#define HARNESS_LLOC (*harness_llocp)
int yylex(YYSTYPE *harness_lvalp, YYLTYPE *harness_llocp)
#else
#define HARNESS_LVAL yylval
#define HARNESS_LLOC yylloc
int yylex(void)
#endif
{
  int c;
  while (harness_text[harness_pos] == ' ' || harness_text[harness_pos] == '\n')
    harness_pos++;
  HARNESS_LLOC.first_line = HARNESS_LLOC.last_line = 1;
  HARNESS_LLOC.first_column = HARNESS_LLOC.last_column = harness_pos + 1;
  c = (unsigned char) harness_text[harness_pos];
  if (c == 0)
    return 0;
  if (c == '#')
    {
      char *end;
      long n = strtol(harness_text + harness_pos + 1, &end, 10);
      harness_pos = (int) (end - harness_text);
      HARNESS_LLOC.last_column = harness_pos;
      return (int) n;
    }
  if (isdigit(c))
    {
      int value = 0;
      while (isdigit((unsigned char) harness_text[harness_pos]))
        value = value * 10 + (harness_text[harness_pos++] - '0');
      HARNESS_LLOC.last_column = harness_pos;
      HARNESS_SET_VALUE(HARNESS_LVAL, value);
      return NUM;
    }
  harness_pos++;
  return c;
}

#ifndef HARNESS_NO_YYERROR
void yyerror(const char *message)
{
  printf("error: %s\n", message);
}
#endif

int main(int argc, char **argv)
{
  FILE *input;
  size_t length = 0;
  int result;
  if (argc < 2 || !(input = fopen(argv[1], "r")))
    return 99;
  length = fread(harness_text, 1, sizeof harness_text - 1, input);
  harness_text[length] = 0;
  fclose(input);
#if YYDEBUG
  yydebug = argc > 2;
#endif
  result = yyparse();
#ifdef YYIMPURE
  printf("result %d\n", result);
#else
  printf("result %d nerrs %d\n", result, yynerrs);
#endif
  return 0;
}
)";

// The %{ %} block the harness needs: stdio, how to store a NUM value
// (plain int values unless the grammar says otherwise) and the declaration
// of the harness's yyerror, which the grammar makes as classic grammars do
// (unless HARNESS_NO_YYERROR was defined before).
inline std::string prologue(const std::string &set_value = "(lval) = (v)") {
    return "%{\n#include <stdio.h>\n#define HARNESS_SET_VALUE(lval, v) " + set_value +
           "\n#ifndef HARNESS_NO_YYERROR\nvoid yyerror(const char *);\n#endif\n%}\n";
}

// The semantic parser's fixed texts are old-style C, compiled as C89
// without the warnings they draw of themselves.
inline const char *const kSemanticFlags =
    "-std=c89 -Wall -Wextra -Wno-implicit-int -Wno-return-type -Wno-unused-parameter -Werror -O2";

// The harness for a semantic parser, whose messages go to yyreport (its
// yyerror is an int); its grammars define HARNESS_NO_YYERROR.
inline const std::string kSemanticHarness = std::string(kHarness) + R"(
void yyreport(const char *message)
{
  printf("error: %s\n", message);
}
)";

// The parser tests that are built twice run the same cases on the table
// parser and, built with MURLA_TEST_DIRECT, on the direct one: the
// arguments of murla for a grammar of text `grammar` then say --direct
// (except for a semantic parser, which has no direct form).
inline std::vector<std::string> murla_arguments(std::vector<std::string> args,
                                                const std::string &grammar) {
#ifdef MURLA_TEST_DIRECT
    if (grammar.find("%semantic_parser") == std::string::npos) args.insert(args.begin(), "--direct");
#else
    (void) grammar;
#endif
    return args;
}

// Writes `name`.y (the grammar text followed by "%%" and the harness) and
// runs murla on it; fails the test unless murla succeeds.
inline void generate(const TempDir &dir, const std::string &name, const std::string &grammar,
                     const std::string &trailing = kHarness) {
    dir.write(name + ".y", grammar + "\n%%\n" + trailing);
    RunResult run = test_support::run_murla(dir.path(), murla_arguments({name + ".y"}, grammar));
    ASSERT_EQ(run.exit_code, 0) << run.err;
}

// Compiles `sources` into `program` in `dir` with `compiler` and `flags`.
inline RunResult compile(const TempDir &dir, const std::string &compiler, const std::string &flags,
                         const std::string &sources, const std::string &program) {
    return test_support::run_shell(dir.path(), "'" + compiler + "' " + flags + " " + sources +
                                                   " -o " + program + " 2>&1");
}

// A C compile of a generated .tbc file with the strict warning flags.
inline std::string c_flags(const std::string &standard) {
    return "-std=" + standard + " -pedantic -Wall -Wextra -Wmissing-prototypes -Wstrict-prototypes -O2 -x c";
}

// Runs the harness program on `input` (written to a file first).  A parser
// that loops is stopped after 20 seconds (exit code 124).
inline RunResult run_on(const TempDir &dir, const std::string &program, const std::string &input,
                        bool trace = false) {
    dir.write("input.txt", input);
    return test_support::run_shell(dir.path(), "timeout 20 ./" + program + " input.txt" + (trace ? " trace" : ""));
}

// Runs several shell commands at once and returns their results in order.
inline std::vector<RunResult> run_parallel(const TempDir &dir, const std::vector<std::string> &commands) {
    std::vector<std::future<RunResult>> pending;
    for (const auto &command : commands)
        pending.push_back(std::async(std::launch::async,
                                     [&dir, command] { return test_support::run_shell(dir.path(), command); }));
    std::vector<RunResult> results;
    for (auto &each : pending) results.push_back(each.get());
    return results;
}

// A program to build and the shell command that builds it.
struct Build {
    std::string program;
    std::string command;
};

// One C compile for each standard and one C++ compile of `source`; the C++
// one names `cxx_extra` too.  Every compile treats warnings as errors.
inline std::vector<Build> all_builds(const std::string &source, const std::string &stem,
                                     const std::string &defines, const std::string &cxx_extra) {
    std::vector<Build> builds;
    for (const char *standard : {"c89", "c99", "c11", "c17"}) {
        std::string program = stem + "_" + standard;
        builds.push_back({program, "'" MURLA_C_COMPILER "' " + c_flags(standard) + " -Werror " + defines + " " +
                                       source + " -o " + program + " 2>&1"});
    }
    std::string program = stem + "_cxx";
    builds.push_back({program, "'" MURLA_CXX_COMPILER "' -std=c++17 -Wall -Wextra -O2 -Werror " + cxx_extra + " " +
                                   defines + " -x c++ " + source + " -o " + program + " 2>&1"});
    return builds;
}

// The C++ compiles warn about string literals given to `char *`, which
// the generated parser must not do.
inline const char *const kCxxStrings = "-Wwrite-strings";

// Runs every build at once; the results come in the order of the builds.
inline std::vector<RunResult> build_all(const TempDir &dir, const std::vector<Build> &builds) {
    std::vector<std::string> commands;
    for (const auto &each : builds) commands.push_back(each.command);
    return run_parallel(dir, commands);
}

}  // namespace parser_test

// The examples under examples/, generated, compiled and run as a user
// would: the calculator, the reentrant parser and the semantic parser.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace parser_test;

const std::string kExamples = MURLA_SOURCE_DIR "/examples/";

// Copies examples/<path> into `dir` and runs murla on it.
void generate_example(const TempDir &dir, const std::string &path, const std::string &name) {
    const std::string grammar = test_support::read_file(kExamples + path);
    dir.write(name, grammar);
    RunResult run = test_support::run_murla(dir.path(), murla_arguments({name}, grammar));
    ASSERT_EQ(run.exit_code, 0) << run.err;
}

TEST(Examples, CalculatorOnItsSampleAndOnErrors) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate_example(dir, "calc/calc.y", "calc.y"));
    EXPECT_NE(dir.read("calc.tbc").find("\n#define YYPURE 1\n"), std::string::npos);
    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror", "calc.tbc", "calc");
    ASSERT_EQ(built.exit_code, 0) << built.out;

    RunResult sample = test_support::run_program(dir.path(), dir.file("calc"), {kExamples + "calc/sample.txt"});
    EXPECT_EQ(sample.exit_code, 0);
    EXPECT_EQ(sample.out, "7\n9\n-1.5\n-6\n6\n");
    EXPECT_EQ(sample.err, "line 4, column 5: syntax error\nline 5, column 5: division by zero\n");

    struct Case {
        const char *input;
        int exit_code;
        const char *out;
        const char *err;
    } cases[] = {
        // Precedence, associativity and unary minus.
        {"2 - 3 - 4\n2 * 3 + 4 * 5\n- 2 * 3\n8 / 2 / 2\n", 0, "-5\n26\n-6\n2\n", ""},
        // The error is at the line end of line 2; lines around it still work.
        {"1\n  (1 + 2\n3\n", 0, "1\n3\n", "line 2, column 9: syntax error\n"},
        // A division by zero deep inside parentheses drops its line only.
        {"((4 / 0) + 1)\n5\n", 0, "5\n", "line 1, column 7: division by zero\n"},
        // End of input in the middle of a line cannot be recovered from.
        {"1 +", 1, "", "line 1, column 4: syntax error\n"},
    };
    for (const auto &each : cases) {
        dir.write("input.txt", each.input);
        RunResult run = test_support::run_program(dir.path(), dir.file("calc"), {"input.txt"});
        EXPECT_EQ(run.exit_code, each.exit_code) << each.input;
        EXPECT_EQ(run.out, each.out) << each.input;
        EXPECT_EQ(run.err, each.err) << each.input;
    }
}

// A pure parser: a nested yyparse runs inside an action while the outer
// parse holds its look-ahead, and the outer parse goes on unharmed.
TEST(Examples, ReentrantParsersInterleave) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate_example(dir, "reentrant/nested.y", "nested.y"));
    EXPECT_NE(dir.read("nested.tbc").find("\n#define YYIMPURE 1\n"), std::string::npos);
    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror", "nested.tbc", "nested");
    ASSERT_EQ(built.exit_code, 0) << built.out;

    RunResult run = test_support::run_program(dir.path(), dir.file("nested"), {"1 @2 * 2 4", "5 @3", "7"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out,
              "input 1: 1\n"
              "  input 2: 5\n"
              "    input 3: 7\n"
              "    input 3: sum 7\n"
              "  input 2: sum 12\n"
              "input 1: 4\n"
              "input 1: sum 29\n");

    // The parser keeps its look-ahead, value, location and error count in
    // yyparse: the object file defines none of them.
    RunResult object = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -c", "nested.tbc", "nested.o");
    ASSERT_EQ(object.exit_code, 0) << object.out;
    RunResult symbols = test_support::run_shell(dir.path(), "nm -P nested.o");
    ASSERT_EQ(symbols.exit_code, 0) << symbols.err;
    EXPECT_NE(symbols.out.find("yyparse T"), std::string::npos) << symbols.out;
    const std::string listing = "\n" + symbols.out;
    for (const char *name : {"yychar ", "yylval ", "yylloc ", "yynerrs "})
        EXPECT_EQ(listing.find(std::string("\n") + name), std::string::npos) << name << symbols.out;
}

// Under each naming, the two C files include the declarations by the name
// they were written under.
TEST(Examples, SemanticParserWithAGuard) {
    const struct {
        std::vector<std::string> options;
        std::string parser, guards;
    } namings[] = {
        {{}, "bytes.tbc", "bytes.gdc"},
        {{"--yacc"}, "y.tab.c", "y.tab.gdc"},
        {{"-o", "parse.c"}, "parse.c", "parse.gdc"},
    };
    for (const auto &naming : namings) {
        SCOPED_TRACE(naming.parser);
        TempDir dir;
        dir.write("bytes.y", test_support::read_file(kExamples + "semantic/bytes.y"));
        std::vector<std::string> args = naming.options;
        args.push_back("bytes.y");
        RunResult generated = test_support::run_murla(dir.path(), args);
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        RunResult built = compile(dir, MURLA_C_COMPILER,
                                  "-std=c89 -Wall -Wextra -Wno-implicit-int -Wno-return-type "
                                  "-Wno-unused-parameter -Werror",
                                  "-x c " + naming.parser + " -x c " + naming.guards, "bytes");
        ASSERT_EQ(built.exit_code, 0) << built.out;
        RunResult run = test_support::run_program(dir.path(), dir.file("bytes"), {kExamples + "semantic/sample.txt"});
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out,
                  "byte 1\nbyte 2\nbyte 3\nsum 6\n"
                  "byte 4\nline 2: byte out of range\n"
                  "byte 250\nbyte 5\nsum 255\n");
    }
}

}  // namespace

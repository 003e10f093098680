// murla in a makefile written for the POSIX parser generator: the POSIX suffix rule .y.c with
// $(YACC) and $(YFLAGS), and the README's pattern rule that names the
// parser with -o.  Each builds and runs a small program.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "support/cli_run.h"

using test_support::RunResult;
using test_support::TempDir;

namespace {

// Sums of numbers, one a line; the scanner is a file of its own that takes
// the token numbers from the header.
const char *const sum_grammar =
    "%{\n#include <stdio.h>\nint yylex(void);\nvoid yyerror(const char *message);\n%}\n"
    "%token NUM\n%%\n"
    "lines : /* empty */ | lines line ;\n"
    "line : sum '\\n' { printf(\"%d\\n\", $1); } | error '\\n' ;\n"
    "sum : NUM | sum '+' NUM { $$ = $1 + $3; } ;\n"
    "%%\nvoid yyerror(const char *message) { printf(\"%s\\n\", message); }\n"
    "int main(void) { return yyparse(); }\n";

const char *const scanner =
    "#include <ctype.h>\n#include <stdio.h>\n#include HEADER\n"
    "extern int yylval;\nint yylex(void);\n"
    "int yylex(void) {\n  int c;\n  do c = getchar(); while (c == ' ');\n"
    "  if (c == EOF) return 0;\n  if (!isdigit(c)) return c;\n"
    "  for (yylval = 0; isdigit(c); c = getchar()) yylval = yylval * 10 + (c - '0');\n"
    "  ungetc(c, stdin);\n  return NUM;\n}\n";

// The suffix rule as POSIX make defines it, with the header that -d
// leaves as y.tab.h.
const char *const posix_makefile =
    ".POSIX:\n"
    ".SUFFIXES:\n"
    ".SUFFIXES: .y .c .o\n"
    "YACC = yacc\n"
    "YFLAGS = -d\n"
    "sum: sum.o scan.o\n"
    "\t$(CC) -o sum sum.o scan.o\n"
    "scan.o: sum.c\n"
    "\t$(CC) -DHEADER='\"y.tab.h\"' -c scan.c\n"
    ".y.c:\n"
    "\t$(YACC) $(YFLAGS) $<\n"
    "\tmv y.tab.c $@\n"
    ".c.o:\n"
    "\t$(CC) $(CFLAGS) -c $<\n";

// The README's recipe for murla's own naming.
const char *const pattern_makefile =
    "sum: sum.c scan.c sum.h\n"
    "\t$(CC) -DHEADER='\"sum.h\"' -o sum sum.c scan.c\n"
    "%.c %.h: %.y\n"
    "\t$(MURLA) -d -o $*.c $<\n";

// The file names the #line directives of `text` give.
std::set<std::string> line_names(const std::string &text) {
    std::set<std::string> names;
    const std::regex directive("#line [0-9]+ \"([^\"]*)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), directive), end; it != end; ++it)
        names.insert((*it)[1]);
    return names;
}

// Builds `sum` in `dir` with `make_arguments` and runs it on three lines.
void expect_sum_program(const TempDir &dir, const std::string &make_arguments) {
    RunResult built = test_support::run_shell(dir.path(), "'" MURLA_MAKE "' " + make_arguments + " 2>&1");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    dir.write("input.txt", "1 + 2 + 3\n4 +\n10\n");
    RunResult run = test_support::run_shell(dir.path(), "./sum < input.txt");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "6\nsyntax error\n10\n");
}

void write_sources(const TempDir &dir, const char *makefile) {
    dir.write("Makefile", makefile);
    dir.write("sum.y", sum_grammar);
    dir.write("scan.c", scanner);
}

}  // namespace

TEST(PosixMakefile, PosixSuffixRuleInPosixMode) {
    if (std::string(MURLA_MAKE).empty()) GTEST_SKIP() << "no make program was found";
    TempDir dir;
    write_sources(dir, posix_makefile);
    ASSERT_NO_FATAL_FAILURE(
        expect_sum_program(dir, "YACC='" MURLA_EXE " --yacc' CC='" MURLA_C_COMPILER "'"));
    EXPECT_TRUE(dir.exists("y.tab.h"));
    EXPECT_FALSE(dir.exists("y.tab.c"));
    EXPECT_FALSE(dir.exists("sum.tbc"));
}

// With -o the #line directives back to the parser name sum.c, the file
// that is compiled.
TEST(PosixMakefile, PatternRuleNamesTheParserWithDashO) {
    if (std::string(MURLA_MAKE).empty()) GTEST_SKIP() << "no make program was found";
    TempDir dir;
    write_sources(dir, pattern_makefile);
    ASSERT_NO_FATAL_FAILURE(
        expect_sum_program(dir, "MURLA='" MURLA_EXE "' CC='" MURLA_C_COMPILER "'"));
    EXPECT_EQ(line_names(dir.read("sum.c")), (std::set<std::string>{"sum.c", "sum.y"}));
    EXPECT_FALSE(dir.exists("sum.tbc"));
}

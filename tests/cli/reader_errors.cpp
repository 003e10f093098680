// Every grammar error ends the run with one message naming the file and
// line, exit code 1, no temporary file left and an earlier parser file
// untouched.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/cli_run.h"

using test_support::earlier_parser_text;
using test_support::run_over_earlier_parser;
using test_support::RunOverEarlier;

namespace {

// One row of the tables below: a grammar and the standard error it must produce. The rows are
// aggregate initializers, so the order of the fields matters.
struct ErrorCase {
    std::string grammar;
    std::string message;  // stderr without the "\"g.y\", line N: " part
    int line;
    // The default lets a row stop after the line number. The text is compared as it stands,
    // without the file and line prefix, so a row that sets it must supply its own newline.
    std::string warnings = "";  // what comes before the message
};

std::string fatal_line(int line, const std::string &message) {
    return "\"g.y\", line " + std::to_string(line) + ": " + message + "\n";
}

// Runs murla on the grammar over an earlier g.tbc and checks the common
// rules of a failed run; returns standard error.
std::string run_failing(const std::string &grammar, const std::vector<std::string> &options = {}) {
    const RunOverEarlier run = run_over_earlier_parser(grammar, options);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.parser, earlier_parser_text);
    return run.err;
}

// Compares the whole of standard error, so an extra warning or a second message fails a case just
// as a wrong line number does.
void check_cases(const std::vector<ErrorCase> &cases) {
    for (const auto &c : cases) {
        // All rows fail at the same source line; the trace tells which grammar it was.
        SCOPED_TRACE(c.grammar);
        EXPECT_EQ(run_failing(c.grammar), c.warnings + fatal_line(c.line, c.message));
    }
}

}  // namespace

TEST(ReaderErrors, Scanner) {
    check_cases({
        {"%%\na : b /x\n;\n", "unexpected '/x' found", 2},
        {"%token A /* open\n\n", "unterminated comment", 3},
        // A slash that ends the file is a comment cut off, not a byte 0xFF.
        {"%token A\n/", "unterminated comment", 2},
        {"%%\na : b /", "unterminated comment", 2},
        {"%token '\\200'\n", "malformatted literal token '\\200'", 1},
        {"%token '\\400'\n", "malformatted literal token '\\400'", 1},
        // The octal value wraps at 16 bits and is shown as 16 bits.
        {"%token '\\177777'\n", "malformatted literal token '\\177777'", 1},
        {"%token '\\q'\n", "invalid literal token '\\q'", 1},
        {"%token 'ab'\n", "multicharacter literal tokens NOT supported", 1},
        {"%token ''\n", "multicharacter literal tokens NOT supported", 1},
        {"%token '", "multicharacter literal tokens NOT supported", 1},
        {"%token '\\", "multicharacter literal tokens NOT supported", 1},
        {"%token <abc\n>", "unterminated type name", 1},
        {"%token <abc", "unterminated type name", 1},
        {"%token <" + std::string(1024, 't') + ">\n", "type name too long (1023 max)", 1},
    });
}

TEST(ReaderErrors, Declarations) {
    // Most rows need no %% because the run stops before the rules. A repeated declaration is
    // reported where the second one stands. A closing %} or } behind // does not count, so those
    // blocks run on to the end of the file. 32768 is the first token number out of range.
    check_cases({
        {"", "no input grammar", 1},
        {"%token A\n\n", "illegal text in %token or %nterm declaration", 3},
        {"%type <t> A", "illegal %type declaration", 1},
        {"%left A", "malformatted association declaration", 1},
        {"\n  x", "Unrecognized char 'x' in declaration section", 2},
        {"%guard\n", "junk after % in definition section", 1},
        {"%prec\n", "junk after % in definition section", 1},
        {"%Token A\n", "junk after % in definition section", 1},
        {"%1\n", "junk after % in definition section", 1},
        {"%type2\n", "ill-formed %type declaration", 1},
        {"%{\nint a;\n", "unterminated %{ definition", 3},
        {"%{\nchar *s = \"abc\n%}\n", "unterminated string", 2},
        {"%{\nchar *s = \"abc\\", "unterminated string", 2},
        {"%{\n/* %} \n", "unterminated comment in %{ definition", 3},
        {"%{\nint a; // %}\n", "unterminated %{ definition", 3},
        {"%token X\n%nterm X\n", "symbol X redefined", 2},
        {"%nterm X\n%left X\n", "symbol X redefined", 2},
        {"%nterm 'x'\n", "symbol 'x' redefined", 1},
        {"%type <a> X\n%token <b> X\n", "type redeclaration for X", 2},
        {"%left <a> X <b> X\n", "type redeclaration for X", 1},
        {"%token A, B\n", "illegal text in %token or %nterm declaration", 1},
        {"%token 5\n", "illegal text in %token or %nterm declaration", 1},
        {"%token A 5 6\n", "illegal text in %token or %nterm declaration", 1},
        {"%start a\n%start b\n", "multiple start declarations", 2},
        {"%start <t>\n", "illegal start declaration", 1},
        {"%type X\n", "ill-formed %type declaration", 1},
        {"%type <t> A 5\n", "illegal %type declaration", 1},
        {"%left A , 5\n", "illegal text in association declaration", 1},
        {"%right :\n", "malformatted association declaration", 1},
        {"%union {int a;}\n%union {int b;}\n", "multiple %union declarations", 2},
        {"%union { int a; /* x\n", "unterminated comment", 2},
        {"%union { int a;\n", "no input grammar", 2},
        {"%union { int a; // }\n", "no input grammar", 2},
        // A token number above 32767 is named as written, however long.
        {"%token A 32768\n", "token number 32768 of A is out of range", 1},
        {"%token A 70000\n", "token number 70000 of A is out of range", 1},
        {"%left A 123456789012345678901234567890\n",
         "token number 123456789012345678901234567890 of A is out of range", 1},
    });
}

TEST(ReaderErrors, Actions) {
    // In "a : b { $2 }" only one symbol stands before the action, so $2 refers to nothing. A file
    // that ends right after $ is reported for its open brace, not for the $.
    check_cases({
        {"%%\na : { x(); \n", "unmatched '{'", 3},
        {"%%\na : { x = \"abc\n\"; } ;\n", "unterminated string", 2},
        {"%%\na : { x = 'a\n'; } ;\n", "unterminated string", 2},
        // A // comment hides a brace to the end of its line.
        {"%%\na : { x(); // }\n", "unmatched '{'", 3},
        {"%%\na : { x(); // }", "unmatched '{'", 2},
        {"%%\na : { /* x\n", "unterminated comment", 3},
        {"%%\na : { $x = 1; } ;\n", "$x is illegal", 2},
        {"%%\na : { $<t>x = 1; } ;\n", "$x is illegal", 2},
        {"%%\na : { $", "unmatched '{'", 2},
        {"%%\na : { @0 } ;\n", "illegal @-construct", 2},
        {"%%\na : { $<" + std::string(1024, 't') + ">$ } ;\n", "type name too long (1023 max)", 2},
        {"%%\na : { @ } ;\n", "illegal @-construct", 2},
        {"%token b\n%%\na : b { $2 } ;\n", "illegal $ value", 3},
        {"%token b\n%%\na : b { $<t>2 } {$3} b ;\n", "illegal $ value", 3},
    });
}

TEST(ReaderErrors, Rules) {
    check_cases({
        {"%%\n", "no input grammar", 2},
        {"%%\n%%\nint x;\n", "no input grammar", 2},
        {"%%\na b ;\n", "ill-formed rule", 2},
        {"%%\n| a ;\n", "grammar starts with vertical bar", 2},
        {"%token T\n%%\nT : ;\n", "rule given for T, which is a token", 3},
        {"%%\n'x' : ;\n", "rule given for 'x', which is a token", 2},
        {"%%\na : %guard x ;\n", "%guard present but %semantic_parser not specified", 2},
        {"%token b T\n%%\na : b { x(); } %prec T { y(); } ;\n", "two actions at end of one rule", 3},
        // Any number of ';' may end a rule, but none may stand before one.
        {"%%\n;\na : ;\n", "illegal input", 2},
        {"%%\na : ;\n%left X\n", "illegal input", 3},
        {"%%\n:\n", "illegal input", 2},
        {"%%\na : %prec ;\n", "illegal input", 2},
        {"%%\na : b = { x(); } ;\n", "illegal input", 2},
        {"%%\n%type a ;\n", "ill-formed %type declaration", 2},
        // Between rules a cut-off %union would otherwise end the run well.
        {"%%\ns : ;\n%union { int a;\n", "unterminated %union declaration", 4},
        {"%%\ns : ;\n%union", "unterminated %union declaration", 3},
        {"%%\n%type <t> a\n%type <u> a\n", "type redeclaration for a", 3},
    });
}

TEST(ReaderErrors, Packing) {
    // These errors come up only once the whole grammar has been read, so the line is the one after
    // the last newline: three lines of text give 4, whichever declaration is at fault. An
    // undeclared start symbol also draws a warning first; %nterm x avoids it.
    check_cases({
        {"%token A 300 B 300\n%%\ns : A B ;\n", "tokens A and B both assigned number 300", 4},
        {"%token FOO 256\n%%\ns : FOO ;\n", "tokens error and FOO both assigned number 256", 4},
        {"%token T\n%start T\n%%\ns : T ;\n", "the start symbol T is a token", 5},
        {"%start x\n%%\ns : ;\n", "the start symbol x is undefined", 4,
         "symbol x used, not defined as token, and no rules for it\n"},
        {"%nterm x\n%start x\n%%\ns : ;\n", "the start symbol x is undefined", 5},
    });
}

TEST(ReaderErrors, SemanticParserGuards) {
    // In the second row the // hides the semicolon that would end the guard, so the guard runs to
    // the end of the file. The last row shows that a %guard between two actions does not separate
    // them.
    check_cases({
        {"%semantic_parser\n%%\na : %guard x\n", "unterminated %guard clause", 4},
        {"%semantic_parser\n%%\na : %guard x // ; {\n", "unterminated %guard clause", 4},
        {"%semantic_parser\n%%\na : %guard x } ;\n", "unmatched right brace ('}')", 3},
        {"%semantic_parser\n%token b\n%%\na : b {x();} %guard y {z();} ;\n",
         "two actions at end of one rule", 4},
    });
}

// Hostile input ends the run cleanly, with a message and exit code 1.
TEST(ReaderErrors, HostileInput) {
    // The seed is fixed and the standard defines the sequence of mt19937, so a round number is
    // enough to reproduce a failure. Both loops draw from this generator: changing the size or
    // count in the first changes the inputs of the second.
    std::mt19937 random(20261222);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(2000, '\0');
        for (auto &b : bytes) b = static_cast<char>(random() & 0xFF);
        SCOPED_TRACE(round);
        std::string err = run_failing(bytes);
        // rfind from position 0 can match only at the start. The line number and message depend on
        // the random bytes, which may contain newlines, so just the prefix is checked.
        EXPECT_EQ(err.rfind("\"g.y\", line ", 0), 0u) << err;
    }
    // Random bytes after a valid start: the scanner sees them in the rules
    // section and the action copier too.
    for (int round = 0; round < 20; ++round) {
        // The open brace puts the random bytes inside an action from the first one on; a closing
        // brace among them can lead back to the rules.
        std::string bytes = "%%\na : b {";
        for (int i = 0; i < 2000; ++i) bytes.push_back(static_cast<char>(random() & 0xFF));
        SCOPED_TRACE(round);
        std::string err = run_failing(bytes);
        EXPECT_EQ(err.rfind("\"g.y\", line ", 0), 0u) << err;
    }
    // A NUL byte is an ordinary unknown character.
    EXPECT_EQ(run_failing(std::string("%token A\n\0\n", 11)),
              fatal_line(2, "illegal text in %token or %nterm declaration"));
}

// The directives for parameters, code blocks, destructors and the initial
// action: each malformed form names the directive, on the line where the
// reader found the fault.
TEST(ReaderErrors, CodeDirectives) {
    const std::string rules = "%%\na : 'b' ;\n";
    check_cases({
        {"%parse-param int x\n" + rules, "ill-formed %parse-param declaration", 1},
        {"%parse-param { int }\n" + rules, "%parse-param declaration names no parameter", 1},
        {"%lex_param {\n}\n" + rules, "%lex-param declaration names no parameter", 2},
        {"%lex-param { struct ctx *ctx\n\n", "unterminated %lex-param declaration", 3},
        {"%code bogus { int a; }\n" + rules, "unknown %code qualifier bogus (requires, provides or top)", 1},
        {"%code requires int a;\n" + rules, "ill-formed %code declaration", 1},
        {"%code { int a;\n", "unterminated %code declaration", 2},
        {"%destructor free($$);\n" + rules, "ill-formed %destructor declaration", 1},
        {"%destructor { free($$); }\n" + rules, "%destructor names no symbol", 1},
        {"%destructor { free($$); } 'b'\n" + rules, "ill-formed %destructor declaration", 1},
        {"%destructor {\n free($1); } a\n" + rules, "$1 is illegal in %destructor", 2},
        {"%destructor { f(@1); } a\n" + rules, "illegal @-construct in %destructor", 1},
        {"%destructor { f($$); } a <t>\n%destructor { g($$); }\n <t>\n" + rules, "<t> has more than one %destructor",
         3},
        {"%destructor { f($$); } a\n%destructor { g($$); } <*> a\n" + rules, "a has more than one %destructor", 2},
        {"%token X\n%destructor { f($$); }\n  X nosuch\n" + rules,
         "%destructor names nosuch, which is not a symbol of the grammar", 3},
        {"%initial-action { a(); }\n%initial-action { b(); }\n" + rules, "multiple %initial-action declarations", 2},
        {"%initial-action a();\n" + rules, "ill-formed %initial-action declaration", 1},
        {"%initial-action { $1 = 0; }\n" + rules, "$1 is illegal in %initial-action", 1},
    });
}

// A semantic parser's fixed function heads take no parameters, and its
// action function cannot see the rule's location: those directives are
// refused, before %semantic_parser or after it, at their own line.
TEST(ReaderErrors, CodeDirectivesInSemanticMode) {
    const std::string rules = "%%\na : 'b' ;\n";
    check_cases({
        {"%parse-param { int x }\n%semantic_parser\n" + rules, "%parse-param cannot be used with %semantic_parser", 1},
        {"%semantic_parser\n%lex-param { int x }\n" + rules, "%lex-param cannot be used with %semantic_parser", 2},
        {"%semantic_parser\n%destructor { f($$); } a\n" + rules, "%destructor cannot be used with %semantic_parser",
         2},
        {"%semantic_parser\n%initial-action { a(); }\n" + rules, "%initial-action cannot be used with %semantic_parser",
         2},
        {"%semantic_parser\n%%\na : 'b' { f(@$); } ;\n", "@$ cannot be used with %semantic_parser", 3},
    });
}

// The directives and forms that grammars written for other parser generators use, end
// to end: %expect and %expect-rr against the conflicts found, the malformed
// forms of every directive with their messages and lines, and the forms
// that are accepted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_run.h"

using test_support::earlier_parser_text;
using test_support::run_over_earlier_parser;
using test_support::RunOverEarlier;

namespace {

// One shift/reduce conflict (e '+' e . '+') and, with the rules of `both`,
// also one reduce/reduce conflict (a and b both reduce 'x' before the end;
// b still reduces before 'y', so no rule goes unreduced).
const char *const shift_reduce_rules = "%%\ne : e '+' e | 'n' ;\n";
const char *const both_rules =
    "%%\ns : e | a | b | b 'y' ;\ne : e '+' e | 'n' ;\na : 'x' ;\nb : 'x' ;\n";

struct ExpectCase {
    std::string grammar;
    int exit_code;
    std::string err;
};

}  // namespace

TEST(ReaderDialect, ExpectDirectivesAgainstTheConflictsFound) {
    const std::string sr1 = "g.y contains 1 shift/reduce conflict.\n";
    const std::string both = "g.y contains 1 shift/reduce conflict and 1 reduce/reduce conflict.\n";
    const std::vector<ExpectCase> cases = {
        // Matched: no summary.
        {std::string("%expect 1\n") + shift_reduce_rules, 0, ""},
        {std::string("%expect 1\n%expect-rr 1\n") + both_rules, 0, ""},
        {std::string("%expect_rr 1\n%expect 1\n") + both_rules, 0, ""},
        // %expect 0 on a grammar without conflicts is matched too.
        {"%expect 0\n%expect-rr 0\n%%\ns : 'x' ;\n", 0, ""},
        // A kind without its directive is reported as ever.
        {std::string("%expect-rr 1\n") + both_rules, 0, both},
        {std::string("%expect 1\n") + both_rules, 0, both},
        // Too few, too many: the summary, then the line of the directive.
        {std::string("\n%expect 0\n") + shift_reduce_rules, 1,
         sr1 + "\"g.y\", line 2: expected 0 shift/reduce conflicts\n"},
        {std::string("%expect 2\n") + shift_reduce_rules, 1,
         sr1 + "\"g.y\", line 1: expected 2 shift/reduce conflicts\n"},
        {std::string("%expect 1\n%expect-rr 2\n") + both_rules, 1,
         both + "\"g.y\", line 2: expected 2 reduce/reduce conflicts\n"},
        {std::string("%expect 3\n%expect-rr 0\n") + both_rules, 1,
         both + "\"g.y\", line 1: expected 3 shift/reduce conflicts\n"
                "\"g.y\", line 2: expected 0 reduce/reduce conflicts\n"},
        // Expected where there are none.
        {"%expect-rr 1\n%%\ns : 'x' ;\n", 1, "\"g.y\", line 1: expected 1 reduce/reduce conflict\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grammar);
        const RunOverEarlier run = run_over_earlier_parser(c.grammar);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_EQ(run.err, c.err);
        if (c.exit_code == 0)
            EXPECT_NE(run.parser, earlier_parser_text);
        else
            EXPECT_EQ(run.parser, earlier_parser_text);
    }
}

// -e explains every conflict whatever %expect says, and a mismatch still
// ends the run after the examples.
TEST(ReaderDialect, ExamplesStillExplainExpectedConflicts) {
    const RunOverEarlier matched =
        run_over_earlier_parser(std::string("%expect 1\n") + shift_reduce_rules, {"-e"});
    EXPECT_EQ(matched.exit_code, 0);
    EXPECT_NE(matched.err.find("conflict on '+'"), std::string::npos) << matched.err;
    EXPECT_EQ(matched.err.find("contains"), std::string::npos) << matched.err;

    const RunOverEarlier mismatched =
        run_over_earlier_parser(std::string("%expect 3\n") + shift_reduce_rules, {"-e"});
    EXPECT_EQ(mismatched.exit_code, 1);
    EXPECT_EQ(mismatched.parser, earlier_parser_text);
    const std::string head = "g.y contains 1 shift/reduce conflict.\n"
                             "\"g.y\", line 1: expected 3 shift/reduce conflicts\n";
    EXPECT_EQ(mismatched.err.substr(0, head.size()), head);
    EXPECT_NE(mismatched.err.find("conflict on '+'"), std::string::npos) << mismatched.err;
}

struct ErrorCase {
    std::string grammar;
    int line;
    std::string message;
};

TEST(ReaderDialect, MalformedDirectivesNameTheDirectiveAndTheLine) {
    const std::vector<ErrorCase> cases = {
        {"%expect\n%%\ns : ;\n", 1, "%expect needs a number"},
        {"\n%expect x\n", 2, "%expect needs a number"},
        {"%expect-rr\n%%\n", 1, "%expect-rr needs a number"},
        {"%expect_rr -1\n", 1, "%expect_rr needs a number"},
        {"%expect 70000\n", 1, "%expect 70000 is out of range"},
        {"%expect 1\n%expect 2\n", 2, "%expect given twice"},
        {"%define\n%%\n", 1, "%define needs a variable name"},
        {"%define api.location.type {int}\n", 1, "unknown %define variable api.location.type"},
        {"%define lr.type ielr\n", 1, "unknown %define variable lr.type"},
        {"%define api.pure half\n", 1, "invalid value 'half' for %define api.pure"},
        {"%define parse.error detailed\n", 1, "invalid value 'detailed' for %define parse.error"},
        {"%define parse.error\n%%\n", 1, "invalid value '' for %define parse.error"},
        {"%define api.prefix\n%%\n", 1, "%define api.prefix needs a C name"},
        {"%define api.prefix {1x}\n", 1, "%define api.prefix needs a C name"},
        {"%define api.prefix {p\n", 1, "unterminated value in %define"},
        {"%name-prefix p\n", 1, "%name-prefix needs a C name in double quotes"},
        {"%name_prefix \"\"\n", 1, "%name_prefix needs a C name in double quotes"},
        {"%name-prefix \"a-b\"\n", 1, "%name-prefix needs a C name in double quotes"},
        {"%ident\n%%\n", 1, "%ident needs a string"},
        {"%ident \"abc\n", 1, "unterminated string"},
        // Unknown directives, hyphenated or not, keep the old message.
        {"%foo-bar\n", 1, "junk after % in definition section"},
        // A hyphen after a known word that makes no directive is read as
        // it always was: the word, then a '-'.
        {"%token-x\n", 1, "illegal text in %token or %nterm declaration"},
        // Token strings.
        {"%%\ns : \"+\" ;\n", 2, "undeclared token string \"+\""},
        {"%token PLUS \"+\"\n%%\ns : \"-\" ;\n", 3, "undeclared token string \"-\""},
        {"%token PLUS \"+\"\n%%\ns : 'x' %prec \"*\" ;\n", 3, "undeclared token string \"*\""},
        {"%left \"+\"\n", 1, "undeclared token string \"+\""},
        {"%token A \"x\" B \"x\"\n", 1, "token string \"x\" given to both A and B"},
        {"%token A \"x\"\n%token A \"y\"\n", 2, "token A has two strings, \"x\" and \"y\""},
        {"%nterm a\n%type <t> a \"x\"\n", 2, "token string \"x\" given to the nonterminal a"},
        {"%token A \"x\n", 1, "unterminated string"},
        {"%token A \"x\\\n\"\n", 1, "unterminated string"},
        // Character escapes.
        {"%token '\\x'\n", 1, "invalid literal token '\\x'"},
        {"%token '\\x80'\n", 1, "malformatted literal token '\\x80'"},
        {"%token '\\x41g'\n", 1, "multicharacter literal tokens NOT supported"},
        // A different tag stays an error.
        {"%type <a> x\n%type <b> x\n", 2, "type redeclaration for x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grammar);
        const RunOverEarlier run = run_over_earlier_parser(c.grammar);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.err, "\"g.y\", line " + std::to_string(c.line) + ": " + c.message + "\n");
        EXPECT_EQ(run.parser, earlier_parser_text);
    }
}

// The forms other parser generators accept read as the grammar they stand for.
TEST(ReaderDialect, AcceptedFormsMakeTheSameParserAsTheirPlainSpelling) {
    struct Pair {
        std::string dialect;
        std::string plain;
    };
    const std::vector<Pair> pairs = {
        {"%%\ns : 'x' ; ;\n;\nt : s ;;\n", "%%\ns : 'x' ;\n\nt : s ;\n"},
        {"// a comment\n%token A // and one here\n%%\ns : A // x\n ;\n",
         "/* a comment*/\n%token A /* and one here*/\n%%\ns : A /* x*/\n ;\n"},
        {"%type <i> s\n%type <i> s\n%union { int i; }\n%%\ns : 'x' { $$ = 1; } ;\n",
         "%type <i> s\n\n%union { int i; }\n%%\ns : 'x' { $$ = 1; } ;\n"},
        {"%%\ns : '\\a' '\\v' '\\x41' '\\101' '\\?' ;\n", "%%\ns : '\\007' '\\013' 'A' 'A' '?' ;\n"},
        {"%pure-parser\n%%\ns : 'x' ;\n", "%pure_parser\n%%\ns : 'x' ;\n"},
        {"%define api.pure full\n%%\ns : 'x' ;\n", "%pure_parser\n%%\ns : 'x' ;\n"},
        {"%define api.pure\n%%\ns : 'x' ;\n", "%pure_parser\n%%\ns : 'x' ;\n"},
        {"%define api.pure false\n%%\ns : 'x' ;\n", "\n%%\ns : 'x' ;\n"},
        {"%token ADD \"+\"\n%%\ns : s \"+\" | ADD ;\n", "%token ADD\n%%\ns : s ADD | ADD ;\n"},
    };
    for (const auto &pair : pairs) {
        SCOPED_TRACE(pair.dialect);
        const RunOverEarlier dialect = run_over_earlier_parser(pair.dialect);
        const RunOverEarlier plain = run_over_earlier_parser(pair.plain);
        ASSERT_EQ(dialect.exit_code, 0) << dialect.err;
        ASSERT_EQ(plain.exit_code, 0) << plain.err;
        EXPECT_EQ(dialect.err, plain.err);
        // The tables, the driver and everything after the declarations.
        const auto tail = [](const std::string &text) { return text.substr(text.find("#define\tYYFINAL")); };
        if (pair.dialect.find('"') == std::string::npos)
            EXPECT_EQ(tail(dialect.parser), tail(plain.parser));
        else
            EXPECT_NE(dialect.parser.find("\"\\\"+\\\"\""), std::string::npos) << "the alias in yytname";
    }
}

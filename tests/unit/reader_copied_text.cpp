// The text the reader copies, as the output phase writes it: the banner,
// the %{ block, the %union, the default definitions, the action arms; the
// pieces the reader records for it, and the warnings.
#include <string>

#include "reader_fixture.h"
#include "support/declarations_text.h"

using reader_test::read_text;

namespace {

using test_support::default_definitions;
using test_support::default_value_type;

// The arms between the framing that the output phase writes.
std::string arms(const std::string &actions) {
    size_t first = actions.find("\ncase ");
    size_t last = actions.rfind("break;}");
    if (first == std::string::npos || last == std::string::npos) return "";
    return actions.substr(first, last + 7 - first);
}

}  // namespace

TEST(ReaderCopiedText, BannerUsesTheNameAsTyped) {
    auto r = read_text("%%\ns : ;\n", "dir/calc.y");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.table.rfind("\n/*  A Murla parser, made from dir/calc.y  */\n\n", 0), 0u);
}

TEST(ReaderCopiedText, DeclarationsTextInOrder) {
    auto r = read_text(
        "%token A\n"
        "%{\n"
        "int pct = 5 % 3; char *s = \"%}\"; /* %} */ char c = '%';\n"
        "%}\n"
        "%union /* first */ {\n"
        "  int i; /* } */\n"
        "  struct { int x; } s;\n"
        "};\n"
        "%start s\n"
        "%%\n"
        "s : A ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.attrs,
              "#line 2 \"g.y\"\n"
              "\nint pct = 5 % 3; char *s = \"%}\"; /* %} */ char c = '%';\n"
              "\n#ifndef YYSTYPE_DECLARED\n#line 5 \"g.y\"\n"
              "typedef union /* first */ {\n  int i; /* } */\n  struct { int x; } s;\n} YYSTYPE;\n"
              "#define YYSTYPE_DECLARED 1\n#endif\n#line 14 \"g.tbc\"\n" +
                  default_definitions);
    EXPECT_EQ(r.grammar.start_symbol, 4);
    EXPECT_EQ(r.grammar.rule_line[1], 11);  // the %union text kept the line count
}

// The reader records each piece of C text with the line it starts on: the
// declarations in order (a %union between rules marked so), the actions
// and guards with the number of the case that runs them, and the trailing
// code from the line reading ended on.
TEST(ReaderCopiedText, PiecesRecordedWithTheirLines) {
    auto r = read_text("%{ int a; %}\n%semantic_parser\n%token x\n%%\n"
                       "s : { a(); } x %guard b > 0 { c(); }\n | x ;\n"
                       "%union { int v; }\n%%\ntrailing\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const GrammarText &text = r.grammar.text;
    EXPECT_TRUE(text.declarations_read);
    EXPECT_TRUE(text.rules_read);
    ASSERT_EQ(text.declarations.size(), 2u);
    EXPECT_EQ(text.declarations[0].text, " int a; ");
    EXPECT_EQ(text.declarations[0].line, 1);
    EXPECT_FALSE(text.declarations[0].is_union || text.declarations[0].between_rules);
    EXPECT_EQ(text.declarations[1].text, " { int v; }");
    EXPECT_EQ(text.declarations[1].line, 7);
    EXPECT_TRUE(text.declarations[1].is_union && text.declarations[1].between_rules);
    ASSERT_EQ(text.actions.size(), 2u);
    EXPECT_EQ(text.actions[0].text, " a(); ");
    EXPECT_EQ(text.actions[0].case_number, 1);
    EXPECT_EQ(text.actions[1].text, " c(); ");
    EXPECT_EQ(text.actions[1].case_number, 2);
    ASSERT_EQ(text.guards.size(), 1u);
    EXPECT_EQ(text.guards[0].text, " b > 0 ");
    EXPECT_EQ(text.guards[0].line, 5);
    EXPECT_EQ(text.trailing_code.text, "\ntrailing\n");
    EXPECT_EQ(text.trailing_code.line, 8);
    for (const CopiedText &piece : {CopiedText(text.declarations[0]), CopiedText(text.actions[0]),
                                    CopiedText(text.guards[0])})
        EXPECT_TRUE(piece.complete);
}

// A grammar whose reading ends early keeps the piece it was in, cut where
// the reading stopped.
TEST(ReaderCopiedText, PieceCutOffByTheEndOfTheFile) {
    auto r = read_text("%{ int a;\n");
    EXPECT_EQ(r.exit_code, 1);
    ASSERT_EQ(r.grammar.text.declarations.size(), 1u);
    EXPECT_EQ(r.grammar.text.declarations[0].text, " int a;\n");
    EXPECT_FALSE(r.grammar.text.declarations[0].complete);
    EXPECT_FALSE(r.grammar.text.declarations_read);
}

TEST(ReaderCopiedText, UnionWithoutSemicolonAndDefaultValueType) {
    auto r = read_text("%union{int i;}%token A\n%%\ns : A ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.attrs, "\n#ifndef YYSTYPE_DECLARED\n#line 1 \"g.y\"\ntypedef union{int i;} YYSTYPE;\n"
                       "#define YYSTYPE_DECLARED 1\n#endif\n#line 8 \"g.tbc\"\n" +
                           default_definitions);
    EXPECT_TRUE(r.grammar.union_declared_flag);

    auto plain = read_text("%%\ns : ;\n");
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_EQ(plain.attrs, default_definitions + default_value_type);
}

TEST(ReaderCopiedText, ActionArm) {
    auto r = read_text("%token a b c\n%%\ns : a\n | b\n | c\n | a b\n"
                       "\n\n\n\n\n"
                       " | a b c { $$ = $1 + $3; }\n ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(arms(r.actions), "\ncase 5:\n#line 12 \"g.y\"\n{ yyval = yyvsp[-2] + yyvsp[0]; ;\n    break;}");
    EXPECT_EQ(r.err, "");

    auto empty = read_text("%token a\n%%\ns : a\n | a\n\n\n | a { } ;\n");
    EXPECT_EQ(arms(empty.actions), "\ncase 3:\n#line 7 \"g.y\"\n{ ;\n    break;}");
}

TEST(ReaderCopiedText, ActionBodyTranslation) {
    struct Case {
        const char *rule;  // right-hand side and action of "x : ..."
        const char *body;  // the arm's body between "{" and ";\n    break;}"
    };
    const Case cases[] = {
        {"A B { $$ = $2; }", " yyval.v = yyvsp[0].w; "},
        {"A { $<t>3 = $<u>$; }", " yyvsp[2].t = yyval.u; "},
        {"A B C { $0 $-1 $- }", " yyvsp[-3] yyvsp[-4] yyvsp[-3] "},
        {"A B C { @1 @3 @12 }", " yylsp[-2] yylsp[0] yylsp[9] "},
        {"A { if (x) { y(); } }", " if (x) { y(); } "},
        {"A { s = \"$1 } @2 \\\" {\"; c = '}'; d = '\\''; /* $$ } ** */ }",
         " s = \"$1 } @2 \\\" {\"; c = '}'; d = '\\''; /* $$ } ** */ "},
        {"A { a = b / c; d = e //f\n; }", " a = b / c; d = e //f\n; "},
        // A // comment is copied as it is to the end of its line: quotes,
        // braces, '$' and '@' in it are not looked at.
        {"A { x = 1; // it's \"a\" { } $1 @1 $x\n y = $1; }",
         " x = 1; // it's \"a\" { } $1 @1 $x\n y = yyvsp[0].v; "},
        // A backslash at the line end carries the comment on, as in C.
        {"A { // it's \\\n } $1 \n $1; }", " // it's \\\n } $1 \n yyvsp[0].v; "},
        // In a string or a /* */ comment, // is plain text.
        {"A { s = \"//\"; c = '/'; /* // } */ $1; }", " s = \"//\"; c = '/'; /* // } */ yyvsp[0].v; "},
        {"A { $1 } B { $$ = $2 + $3; }", " yyval.v = yyvsp[-1] + yyvsp[0].w; "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        auto r = read_text(std::string("%union { int v; }\n%type <v> x A\n%token <w> B C\n%%\nx : ") + c.rule +
                           " ;\n");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        std::string arm = arms(r.actions);
        size_t last_arm = arm.rfind("\ncase ");
        arm = arm.substr(last_arm);
        size_t open = arm.find("\"g.y\"\n{") + 7;
        EXPECT_EQ(arm.substr(open, arm.size() - open - 13), c.body);
        EXPECT_EQ(arm.substr(arm.size() - 13), ";\n    break;}");
    }
}

// Every place C text is copied takes // comments whole: the %{ block (a
// "%}" in the comment does not end it), the %union (a brace in the comment
// does not count), the actions and the guards (a ';' or '{' in the comment
// does not end the guard).  The line count stays right after them.
TEST(ReaderCopiedText, LineCommentsInEveryCopiedPlace) {
    auto r = read_text(
        "%{\n"
        "int a; // it's \"q\" { %} $1\n"
        "%}\n"
        "%union { int v; // it's } \"x\" {\n"
        "  char *s; }\n"
        "%semantic_parser\n"
        "%token <v> A\n"
        "%type <v> s\n"
        "%%\n"
        "s : A %guard $1 > 0 // it's ; { $1\n"
        "  { $$ = $1; // it's \"q\" } $1 @1\n"
        "  }\n"
        "  | A A { $$ = $2; } ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.attrs.rfind("#line 1 \"g.y\"\n\nint a; // it's \"q\" { %} $1\n"
                            "\n#line 4 \"g.y\"\n"
                            "typedef union { int v; // it's } \"x\" {\n  char *s; } YYSTYPE;\n",
                            0),
              0u)
        << r.attrs;
    EXPECT_EQ(arms(r.guards),
              "\ncase 1:\n#line 10 \"g.y\"\n{ yyvsp[1].v > 0 // it's ; { $1\n  ;\n    break;}");
    EXPECT_EQ(arms(r.actions),
              "\ncase 1:\n#line 11 \"g.y\"\n{ yyval.v = yyvsp[1].v; // it's \"q\" } $1 @1\n  ;\n    break;}"
              "\ncase 2:\n#line 13 \"g.y\"\n{ yyval.v = yyvsp[2].v; ;\n    break;}");
}

TEST(ReaderCopiedText, UntypedValueWarnings) {
    auto r = read_text("%union { int v; }\n%token A\n%%\nx : A\n { $$ = $1; $0; $<t>1; } ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err,
              "g.y:5:  warning:  $$ of 'x' has no declared type.\n"
              "g.y:5: warning:  $1 of 'x' has no declared type.\n"
              "g.y:5: warning:  $0 of 'x' has no declared type.\n");
    // Without a %union untyped references are copied silently.
    EXPECT_EQ(read_text("%token A\n%%\nx : A { $$ = $1; } ;\n").err, "");
}

TEST(ReaderCopiedText, DefaultActionTypeClash) {
    const char *head = "%union { int v; }\n%type <v> x\n%token A\n%token <v> B\n%%\n";
    auto clash = read_text(std::string(head) + "x : A ;\n");
    EXPECT_EQ(clash.err, "g.y:6:  warning: type clash ('v' and none) on default action\n");
    EXPECT_EQ(read_text(std::string(head) + "x : B ;\n").err, "");
    EXPECT_EQ(read_text(std::string(head) + "x : A { $$ = 1; } ;\n").err, "");
    EXPECT_EQ(read_text(std::string(head) + "x : ;\n").err, "");
    // The other way round, and two types that differ.
    EXPECT_EQ(read_text(std::string(head) + "x : B ;\ny : B ;\n").err,
              "g.y:7:  warning: type clash (none and 'v') on default action\n");
    EXPECT_EQ(read_text("%union { int v; int w; }\n%type <v> x\n%token <w> B\n%%\nx : B ;\n").err,
              "g.y:5:  warning: type clash ('v' 'w') on default action\n");
    // A %type line between rules takes effect for the rules after it.
    auto between = read_text("%token A\n%%\nx : A ;\n%type <t> y z ;\ny : z ;\nz : x ;\n");
    // y : z has t on both sides; only z : x clashes, since x has no type.
    EXPECT_EQ(between.err, "g.y:6:  warning: type clash ('t' and none) on default action\n");
}

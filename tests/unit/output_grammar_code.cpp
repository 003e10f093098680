// The frames the output phase writes around the grammar's C text, from a
// grammar description made by hand: the action switch, the guard function
// and the declarations text, complete and as far as a grammar that ended
// early was read.
#include <gtest/gtest.h>

#include <string>

#include "output/grammar_code.h"
#include "support/declarations_text.h"
#include "support/output_text.h"

namespace {

RuleCode code(count_t case_number, count_t line, const std::string &text, bool complete = true) {
    RuleCode piece;
    piece.case_number = case_number;
    piece.line = line;
    piece.text = text;
    piece.complete = complete;
    return piece;
}

DeclarationText declaration(count_t line, const std::string &text, bool is_union,
                            bool complete = true) {
    DeclarationText piece;
    piece.line = line;
    piece.text = text;
    piece.is_union = is_union;
    piece.complete = complete;
    return piece;
}

Grammar read_grammar_of(bool semantic) {
    Grammar grammar;
    grammar.source = {"calc.y", 9};
    grammar.semantic_parser_flag = semantic;
    grammar.text.declarations_read = grammar.text.rules_read = true;
    return grammar;
}

using test_support::default_definitions;
using test_support::default_value_type;

std::string action_switch(const Grammar &grammar) {
    OutputText out("calc.tbc");
    write_action_switch(out, grammar, "calc.sth");
    return std::string(out.text());
}

std::string guard_function(const Grammar &grammar) {
    OutputText out("calc.gdc");
    write_guard_function(out, grammar, "calc.sth");
    return std::string(out.text());
}

std::string declarations_text(const Grammar &grammar) {
    OutputText out("calc.tbc");
    write_declarations_text(out, grammar);
    return std::string(out.text());
}

const std::string guard_head =
    "\n#include \"calc.sth\"\nextern int yyerror;\nextern int yycost;\n"
    "extern char * yymsg;\nextern YYSTYPE yyval;\n\n"
    "yyguard(n, yyvsp, yylsp)\nregister int n;\n"
    "register YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n{\n"
    "  yyerror = 0;\nyycost = 0;\n  yymsg = 0;\nswitch (n)\n    {";

}  // namespace

TEST(OutputGrammarCode, NormalModeFramesOneSwitchOnYyn) {
    Grammar grammar = read_grammar_of(false);
    EXPECT_EQ(action_switch(grammar), "\n  switch (yyn) {\n\n}\n");
    grammar.text.actions = {code(1, 4, " x(); "), code(3, 6, "\n y(); ")};
    EXPECT_EQ(action_switch(grammar),
              "\n  switch (yyn) {\n"
              "\ncase 1:\n#line 4 \"calc.y\"\n{ x(); ;\n    break;}"
              "\ncase 3:\n#line 6 \"calc.y\"\n{\n y(); ;\n    break;}"
              "\n#line 14 \"calc.tbc\"\n\n}\n");
}

TEST(OutputGrammarCode, SemanticModeFramesActionAndGuardFunctions) {
    Grammar grammar = read_grammar_of(true);
    EXPECT_EQ(action_switch(grammar),
              "\n#include \"calc.sth\"\nextern YYSTYPE yyval;\n"
              "extern int yychar;yyaction(n, yyvsp, yylsp)\n"
              "register int n;\nregister YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n"
              "{\n  switch (n)\n{\n    }\n}\n");
    EXPECT_EQ(guard_function(grammar), guard_head + "\n    }\n}\n");
    grammar.text.guards = {code(2, 5, " yyvsp[1] > 0 ")};
    EXPECT_EQ(guard_function(grammar),
              guard_head + "\ncase 2:\n#line 5 \"calc.y\"\n{ yyvsp[1] > 0 ;\n    break;}"
                           "\n#line 23 \"calc.gdc\"\n\n    }\n}\n");
}

// The %{ %} block and the %union of the declarations come before the
// default definitions, with a #line back to the file after them; a %union
// between rules comes after them, with a #line back only in the parser
// file (the .sth file ends there).
TEST(OutputGrammarCode, DeclarationsTextAroundTheDefaultDefinitions) {
    Grammar grammar = read_grammar_of(false);
    EXPECT_EQ(declarations_text(grammar), default_definitions + default_value_type);

    grammar.text.declarations = {declaration(1, "\nint x;\n", false),
                                 declaration(4, "{ int i; }", true)};
    grammar.union_declared_flag = true;
    // The parser's %union is guarded as the header's copy is.
    EXPECT_EQ(declarations_text(grammar),
              "#line 1 \"calc.y\"\n\nint x;\n\n#ifndef YYSTYPE_DECLARED\n#line 4 \"calc.y\"\n"
              "typedef union{ int i; } YYSTYPE;\n#define YYSTYPE_DECLARED 1\n#endif\n"
              "#line 11 \"calc.tbc\"\n" +
                  default_definitions);

    grammar.text.declarations = {declaration(12, " { int i; }", true)};
    grammar.text.declarations[0].between_rules = true;
    const std::string between = "\n#line 12 \"calc.y\"\ntypedef union { int i; } YYSTYPE;\n";
    EXPECT_EQ(declarations_text(grammar),
              default_definitions + "\n#ifndef YYSTYPE_DECLARED" + between +
                  "#define YYSTYPE_DECLARED 1\n#endif\n#line 28 \"calc.tbc\"\n");
    // The .sth file, included twice, keeps the union bare.
    grammar.semantic_parser_flag = true;
    EXPECT_EQ(declarations_text(grammar), default_definitions + between);
}

// A grammar whose reading ended early (a semantic parser's files keep
// that much): the pieces as far as they were copied, and murla's text only
// for the parts of the file that were passed.
TEST(OutputGrammarCode, TextOfAGrammarReadOnlyInPart) {
    Grammar grammar = read_grammar_of(true);
    grammar.text.declarations_read = grammar.text.rules_read = false;
    grammar.text.declarations = {declaration(2, " int x;", false, false)};
    EXPECT_EQ(declarations_text(grammar), "#line 2 \"calc.y\"\n int x;");
    EXPECT_EQ(guard_function(grammar), "");
    grammar.text.declarations = {declaration(3, "{ int i;", true, false)};
    EXPECT_EQ(declarations_text(grammar), "\n#line 3 \"calc.y\"\ntypedef union{ int i;");

    grammar.text.declarations.clear();
    grammar.text.declarations_read = true;
    grammar.text.guards = {code(1, 7, " a > ", false)};
    EXPECT_EQ(declarations_text(grammar), default_definitions);
    EXPECT_EQ(guard_function(grammar), guard_head + "\ncase 1:\n#line 7 \"calc.y\"\n{ a > ");
}

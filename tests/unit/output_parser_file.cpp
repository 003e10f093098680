// The assembled parser file, written in process from a grammar
// description made by hand (no reader involved) and hand-made automaton
// tables for the calculator grammar
//   %{ int x; %}
//   %token NUM
//   %left '+'
//   %%
//   expr : expr '+' expr | NUM { $$ = 1; } ;
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "conflicts/resolution.h"
#include "output/grammar_code.h"
#include "output/parser_file.h"
#include "output/table_packing.h"
#include "support/grammar_builder.h"
#include "support/table_decoder.h"
#include "support/calculator_tables.h"
#include "support/line_directives.h"

namespace {

// Symbols: $ 0, error 1, $illegal. 2, NUM 3, '+' 4, expr 5.  Rules:
// 1 expr : expr '+' expr, 2 expr : NUM.  The LR(0) states:
//   0 (start)        NUM -> 1, expr -> 2
//   1 NUM            expr : NUM .              reduce 2, no look-ahead
//   2 expr           $ -> 5, '+' -> 3
//   3 '+'            NUM -> 1, expr -> 4
//   4 expr           expr : expr '+' expr .    '+' -> 3, reduce 1 on $ '+'
//   5 $              $ -> 6
//   6 $              final
// In state 4 the left associativity of '+' settles the conflict as a
// reduction, so the record drops its shift.  Gotos on expr: 0 -> 2 and
// 3 -> 4.
struct Calculator {
    Grammar grammar;
    Lr0Automaton automaton;
    LalrTables tables;
    ResolvedActions actions;

    Calculator() {
        grammar = test_support::build_grammar(
            {{"NUM", "'+'"},
             {"expr : expr '+' expr", "expr : NUM"},
             {{Assoc::left, {"'+'"}}}});
        grammar.rule_line = {0, 4, 5};
        // User numbers: '+' 43, error 256, $illegal. 257, NUM 258.
        grammar.translations_flag = 1;
        grammar.max_user_token = 258;
        grammar.token_translation.assign(259, 2);
        grammar.token_translation[43] = 4;
        grammar.token_translation[256] = 1;
        grammar.token_translation[258] = 3;
        grammar.token_user_number = {0, 256, 257, 258, 43};
        // The C text: a %{ %} block on line 1, the action of rule 2 on
        // line 6, the trailing code from line 7.
        grammar.source = {"calc.y", 7};
        DeclarationText prologue;
        prologue.line = 1;
        prologue.text = " int x; ";
        prologue.complete = true;
        grammar.text.declarations = {prologue};
        grammar.text.declarations_read = grammar.text.rules_read = true;
        RuleCode action;
        action.line = 6;
        action.case_number = 2;
        action.text = " yyval = 1; ";
        action.complete = true;
        grammar.text.actions = {action};
        grammar.text.trailing_code.line = 7;

        automaton.state_count = 7;
        automaton.final_state = 6;
        const count_t symbols[] = {0, 3, 5, 4, 5, 0, 0};
        for (count_t s = 0; s < 7; ++s) automaton.states.push_back({s, symbols[s], {}});
        automaton.shift_list = {{0, {1, 2}}, {2, {5, 3}}, {3, {1, 4}}, {4, {3}}, {5, {6}}};
        automaton.reduction_list = {{1, {2}}, {4, {1}}};

        tables.token_set_words = 1;
        tables.state_symbol.assign(symbols, symbols + 7);
        tables.state_shifts.assign(7, nullptr);
        for (auto &record : automaton.shift_list) tables.state_shifts[record.number] = &record;
        tables.state_reductions.assign(7, nullptr);
        for (auto &record : automaton.reduction_list)
            tables.state_reductions[record.number] = &record;
        for (auto &core : automaton.states) tables.state_cores.push_back(&core);
        tables.state_consistent = {1, 1, 1, 1, 0, 1, 1};
        tables.lookahead_start = {0, 0, 0, 0, 0, 1, 1, 1};
        tables.lookahead_rule = {1};
        tables.add_lookahead_set({0, 4});
        tables.goto_index = {0, 2};
        tables.goto_source = {0, 3};
        tables.goto_target = {2, 4};
        tables.goto_count = 2;
        actions = resolve_conflicts(grammar, tables);
    }
};

// The parser file of `c`, named calc.tbc, made with `skeleton`.
std::string write(Calculator &c, const std::string &skeleton = "SKELETON\n") {
    OutputText parser("calc.tbc");
    write_parser_file(parser, {skeleton, "calc.sth", {}}, c.grammar,
                      pack_parser_tables(table_rows(c.grammar, c.automaton, c.tables, c.actions)));
    return std::string(parser.text());
}

const std::string banner = "\n/*  A Murla parser, made from calc.y  */\n\n#define\tNUM\t258\n\n";
const std::string prologue = "#line 1 \"calc.y\"\n int x; ";
const std::string arm = "\ncase 2:\n#line 6 \"calc.y\"\n{ yyval = 1; ;\n    break;}";

// The packing of the calculator, by hand.  Rows (token: action) and
// columns (state: target), with the defaults taken out:
//   state 0 {NUM: 1}   default 0      state 4 {}  default 1 (on $ and '+')
//   state 1 {}         default 2      state 5 {$: 6}
//   state 2 {$: 5, '+': 3}            state 6 {}
//   state 3 {NUM: 1}   (same as 0)    expr {3: 4}, default goto 2 (tie 2/4)
// Order: widest first, then by number: 2 (width 5), 0, 3, 5, expr column.
//   2 at base 0: positions 0 and 4; lowest_free 1.
//   0 at base 1 - 3 = -2: position 1; lowest_free 2.
//   3 is identical to 0 and shares base -2.
//   5 at base 2 - 0 = 2: position 2; lowest_free 3.
//   expr from base 3 - 3 = 0: base 0 is taken by state 2, base 1 hits
//   position 4, base 2 is taken by state 5, so base 3: position 6.
TEST(ParserFile, CalculatorTablesHaveTheExactText) {
    Calculator c;
    std::string text = write(c);
    const std::string tables =
        "#include <stdio.h>\n\n"
        "\n\n#define\tYYFINAL\t\t6\n#define\tYYFLAG\t\t-32768\n#define\tYYNTBASE\t5\n"
        "\n#define YYTRANSLATE(x) (yytranslate[x])\n"
        "\nstatic char yytranslate[] = {     0,\n";
    ASSERT_NE(text.find(tables), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("\n};\n") + test_support::calculator_trace_table +
                        test_support::calculator_tables), std::string::npos) << text;

    std::vector<int> translate = test_support::numeric_table(text, "yytranslate");
    ASSERT_EQ(translate.size(), 259u);
    for (int u = 0; u <= 258; ++u) {
        int want = u == 0 ? 0 : u == 43 ? 4 : u == 256 ? 1 : u == 258 ? 3 : 2;
        EXPECT_EQ(translate[u], want) << "user number " << u;
    }
}

TEST(ParserFile, CalculatorTablesDecodeToTheAutomaton) {
    Calculator c;
    test_support::ExpectedActions expected =
        test_support::expected_actions(c.grammar, c.tables, c.actions);
    test_support::DecodedTables decoded(write(c));
    EXPECT_EQ(test_support::decode_mismatches(decoded, expected), std::vector<std::string>{});
    // The two identical rows share one base.
    EXPECT_EQ(decoded.pact()[0], decoded.pact()[3]);
}

TEST(ParserFile, NormalModeLayoutFromBannerToTrailingCode) {
    Calculator c;
    c.grammar.text.trailing_code.text = "int main() { return yyparse(); }\n";
    std::string text = write(c, "head $ middle $ tail\n");

    const std::string actions = "\n  switch (yyn) {\n" + arm + "\n#line ";
    EXPECT_EQ(text.rfind(banner + prologue + "\n#line 9 \"calc.tbc\"\n\n#ifndef YYLTYPE\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("#define\tYYERROR\treturn(1)\n#ifndef YYSTYPE\n#define YYSTYPE int\n#endif\n"
                        "#include <stdio.h>\n\n"),
              std::string::npos)
        << text;
    // The grammar neither declares nor defines yyerror: the dialects that
    // need a declaration for the driver's call get one.
    EXPECT_NE(text.find("#define YYPURE 1\n\n"
                        "\n/* The driver calls yyerror, which the grammar does not declare.  */\n"
                        "#if defined __cplusplus || (defined __STDC_VERSION__ && __STDC_VERSION__ >= 199901L)\n"
                        "void yyerror(const char *);\n#endif\nhead " +
                        actions),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n}\n middle " + actions), std::string::npos) << text;
    std::string ending = "\n}\n tail\n#line 7 \"calc.y\"\nint main() { return yyparse(); }\n";
    ASSERT_GE(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    for (const char *absent : {"yyprhs", "yyrhs", "yystos"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

// Where murla's own text follows copied grammar text, a #line names the
// parser file and its next line again: after the declarations text, and
// after the arms at every splice; and a %union between rules gets one
// after it as well.
TEST(ParserFile, LineDirectivesBackAfterCopiedText) {
    Calculator c;
    DeclarationText value_type;
    value_type.line = 9;
    value_type.text = " { int i; }";
    value_type.is_union = value_type.between_rules = value_type.complete = true;
    c.grammar.text.declarations.push_back(value_type);
    c.grammar.union_declared_flag = true;
    std::string text = write(c, "head\n$\nmiddle\n$\ntail\n");

    EXPECT_NE(text.find("\n#ifndef YYSTYPE_DECLARED\n#line 9 \"calc.y\"\ntypedef union { int i; } YYSTYPE;\n"
                        "#define YYSTYPE_DECLARED 1\n#endif\n#line "),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("#define YYSTYPE int"), std::string::npos);
    EXPECT_NE(text.find("head\n\n  switch (yyn) {\n" + arm + "\n#line "), std::string::npos) << text;
    EXPECT_NE(text.find("\nmiddle\n\n  switch (yyn) {\n" + arm + "\n#line "), std::string::npos);
    std::vector<test_support::LineDirective> back = test_support::directives_naming(text, "calc.tbc");
    ASSERT_EQ(back.size(), 4u);
    for (const auto &directive : back) EXPECT_EQ(directive.names, directive.line + 1);
}

TEST(ParserFile, PurityLineFollowsThePureParserFlag) {
    for (count_t pure : {0, 1}) {
        Calculator c;
        c.grammar.pure_parser_flag = pure;
        // Declared by the grammar, yyerror gets no declaration of murla's.
        c.grammar.text.declarations[0].text += "void yyerror(const char *);\n";
        std::string text = write(c);
        const char *line = pure ? "\n};\n#define YYIMPURE 1\n\nSKELETON\n"
                                : "\n};\n#define YYPURE 1\n\nSKELETON\n";
        EXPECT_NE(text.find(line), std::string::npos) << "pure " << pure;
        EXPECT_EQ(text.find(pure ? "#define YYPURE 1" : "#define YYIMPURE 1"), std::string::npos);
    }
}

TEST(ParserFile, SemanticModeIncludesAttributesAndWritesRhsAndStateSymbols) {
    Calculator c;
    c.grammar.semantic_parser_flag = 1;
    std::string text = write(c);
    EXPECT_EQ(text.rfind("\n/*  A Murla parser, made from calc.y  */\n\n#define\tNUM\t258\n"
                         "#define\tTNUM\t3\n\n#include \"calc.sth\"\n#include <stdio.h>\n\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find("int x;"), std::string::npos);
    EXPECT_NE(text.find("\n};\n"
                        "\nstatic short yyprhs[] = {     0,\n     0,     4\n};\n"
                        "\nstatic short yyrhs[] = {     5,\n     4,     5,     0,     3,     0\n};\n" +
                            std::string(test_support::calculator_trace_table) +
                        "\nstatic short yystos[] = {     0,\n     3,     5,     4,     5,     0,     0\n};\n"
                        "\nstatic short yyrline[] = {"),
              std::string::npos) << text;
    // The action function is spliced nowhere (the skeleton has no '$').
    EXPECT_EQ(text.find("yyaction"), std::string::npos);
}

}  // namespace

// The assembled parser file, written in process from hand-made automaton
// tables for the calculator grammar
//   %token NUM
//   %left '+'
//   %%
//   expr : expr '+' expr | NUM ;
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <memory>

#include "conflicts/resolution.h"
#include "output/parser_file.h"
#include "output/table_packing.h"
#include "reader/action_copier.h"
#include "support/grammar_builder.h"
#include "support/table_decoder.h"
#include "support/cli_run.h"
#include "support/calculator_tables.h"
#include "support/line_directives.h"
#include "support/scratch_files.h"

namespace {

using test_support::ScratchFiles;

FILE *stream_holding(const std::string &text) { return ScratchFiles::holding(text); }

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
             {{ASSOC_LEFT, {"'+'"}}}});
        grammar.rule_line = {0, 4, 5};
        // User numbers: '+' 43, error 256, $illegal. 257, NUM 258.
        grammar.translations_flag = 1;
        grammar.max_user_token = 258;
        grammar.token_translation.assign(259, 2);
        grammar.token_translation[43] = 4;
        grammar.token_translation[256] = 1;
        grammar.token_translation[258] = 3;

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

class ParserFile : public ::testing::Test {
protected:
    void SetUp() override { open_streams(); }
    void open_streams() {
        files = std::make_unique<ScratchFiles>();
        files->table_output = stream_holding("/* banner */\n#define\tNUM\t258\n\n");
        fseek(files->table_output, 0, SEEK_END);
        files->action_output = tmpfile();
        files->attrs_output = stream_holding("%{ text %}\n");
        fseek(files->attrs_output, 0, SEEK_END);
        files->guard_output = tmpfile();
        files->skeleton_input = stream_holding("SKELETON\n");
        files->grammar_input = stream_holding("");
        files->attrs_file_name = "calc.sth";
    }
    // The reader frames the action text and leaves the grammar read up to
    // line 7 of calc.y.
    std::string write(Calculator &c) {
        ReaderState reader(*files, "calc.y");
        reader.grammar.semantic_parser_flag = c.grammar.semantic_parser_flag;
        write_action_prologue(reader);
        fputs("\ncase 2:\n{ yyval = 1; }\nbreak;", files->action_output);
        write_action_epilogue(reader);
        c.grammar.source = {"calc.y", 7};
        write_parser_file(*files, c.grammar,
                          pack_parser_tables(table_rows(c.grammar, c.automaton, c.tables, c.actions)));
        return test_support::stream_contents(files->table_output);
    }
    std::unique_ptr<ScratchFiles> files;
};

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
TEST_F(ParserFile, CalculatorTablesHaveTheExactText) {
    Calculator c;
    std::string text = write(c);
    const std::string tables =
        "#include <stdio.h>\n\n"
        "\n\n#define\tYYFINAL\t\t6\n#define\tYYFLAG\t\t-32768\n#define\tYYNTBASE\t5\n"
        "\n#define YYTRANSLATE(x) (yytranslate[x])\n"
        "\nstatic char yytranslate[] = {     0,\n";
    ASSERT_NE(text.find(tables), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("\n};\n") + test_support::calculator_tables), std::string::npos) << text;

    std::vector<int> translate = test_support::numeric_table(text, "yytranslate");
    ASSERT_EQ(translate.size(), 259u);
    for (int u = 0; u <= 258; ++u) {
        int want = u == 0 ? 0 : u == 43 ? 4 : u == 256 ? 1 : u == 258 ? 3 : 2;
        EXPECT_EQ(translate[u], want) << "user number " << u;
    }
}

TEST_F(ParserFile, CalculatorTablesDecodeToTheAutomaton) {
    Calculator c;
    test_support::ExpectedActions expected =
        test_support::expected_actions(c.grammar, c.tables, c.actions);
    test_support::DecodedTables decoded(write(c));
    EXPECT_EQ(test_support::decode_mismatches(decoded, expected), std::vector<std::string>{});
    // The two identical rows share one base.
    EXPECT_EQ(decoded.pact()[0], decoded.pact()[3]);
}

TEST_F(ParserFile, NormalModeLayoutFromBannerToTrailingCode) {
    Calculator c;
    fclose(files->grammar_input);
    files->grammar_input = stream_holding("int main() { return yyparse(); }\n");
    fclose(files->skeleton_input);
    files->skeleton_input = stream_holding("head $ middle $ tail\n");
    std::string text = write(c);

    const std::string actions = "\n  switch (yyn) {\n\ncase 2:\n{ yyval = 1; }\nbreak;\n}\n";
    std::string ending = "#define YYPURE 1\n\nhead " + actions + " middle " + actions +
                         " tail\n#line 7 \"calc.y\"\nint main() { return yyparse(); }\n";
    EXPECT_EQ(text.rfind("/* banner */\n#define\tNUM\t258\n\n%{ text %}\n#include <stdio.h>\n\n", 0),
              0u) << text;
    ASSERT_GE(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    for (const char *absent : {"yyprhs", "yyrhs", "yystos"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

// The places where the reader saw murla's own text follow copied grammar
// text get a #line back to the parser file, numbered by its own lines:
// after the declarations text and after the arms, at every splice.
TEST_F(ParserFile, LineDirectivesBackAtTheResumePoints) {
    Calculator c;
    files->parser_file_name = "calc.tbc";
    fclose(files->skeleton_input);
    files->skeleton_input = stream_holding("head\n$\nmiddle\n$\ntail\n");
    const std::string arms = "\n  switch (yyn) {\n\ncase 2:\n{ yyval = 1; }\nbreak;";
    c.grammar.attrs_resume_points = {11};  // the end of "%{ text %}\n"
    c.grammar.action_resume_points = {static_cast<long>(arms.size())};
    std::string text = write(c);

    EXPECT_EQ(text.rfind("/* banner */\n#define\tNUM\t258\n\n%{ text %}\n#line 6 \"calc.tbc\"\n"
                         "#include <stdio.h>\n\n",
                         0),
              0u)
        << text;
    const std::string splice = arms + "\n#line ";
    size_t first = text.find("head\n" + splice);
    size_t second = text.find("\nmiddle\n" + splice);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_NE(second, std::string::npos) << text;
    std::vector<test_support::LineDirective> back = test_support::directives_naming(text, "calc.tbc");
    ASSERT_EQ(back.size(), 3u);
    for (const auto &directive : back) EXPECT_EQ(directive.names, directive.line + 1);
}

TEST_F(ParserFile, PurityLineFollowsThePureParserFlag) {
    for (count_t pure : {0, 1}) {
        open_streams();
        Calculator c;
        c.grammar.pure_parser_flag = pure;
        std::string text = write(c);
        const char *line = pure ? "\n};\n#define YYIMPURE 1\n\nSKELETON\n"
                                : "\n};\n#define YYPURE 1\n\nSKELETON\n";
        EXPECT_NE(text.find(line), std::string::npos) << "pure " << pure;
        EXPECT_EQ(text.find(pure ? "#define YYPURE 1" : "#define YYIMPURE 1"), std::string::npos);
    }
}

TEST_F(ParserFile, SemanticModeIncludesAttributesAndWritesRhsAndStateSymbols) {
    Calculator c;
    c.grammar.semantic_parser_flag = 1;
    std::string text = write(c);
    EXPECT_EQ(text.rfind("/* banner */\n#define\tNUM\t258\n\n#include \"calc.sth\"\n"
                         "#include <stdio.h>\n\n",
                         0),
              0u);
    EXPECT_EQ(text.find("text %}"), std::string::npos);
    EXPECT_NE(text.find("\n};\n"
                        "\nstatic short yyprhs[] = {     0,\n     0,     4\n};\n"
                        "\nstatic short yyrhs[] = {     5,\n     4,     5,     0,     3,     0\n};\n"
                        "\nstatic short yystos[] = {     0,\n     3,     5,     4,     5,     0,     0\n};\n"
                        "\nstatic short yyrline[] = {"),
              std::string::npos) << text;
    // The guard function is framed, the action function is spliced nowhere
    // (the skeleton has no '$').
    EXPECT_NE(test_support::stream_contents(files->guard_output).find("yyguard(n, yyvsp, yylsp)"), std::string::npos);
    EXPECT_EQ(text.find("yyaction"), std::string::npos);
}

}  // namespace

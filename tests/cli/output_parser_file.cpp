// The parser file end to end: the calculator's tables, the skeleton with
// the actions spliced in, the trailing code and semantic-parser mode.
#include <gtest/gtest.h>

#include <string>

#include "support/cli_run.h"
#include "support/line_directives.h"
#include "support/table_decoder.h"
#include "support/calculator_tables.h"

using test_support::Env;
using test_support::run_murla;
using test_support::TempDir;

namespace {

const char *const calculator =
    "%token NUM\n"
    "%left '+'\n"
    "%%\n"
    "expr : expr '+' expr { $$ = $1 + $3; }\n"
    "     | NUM\n"
    "     ;\n";

TEST(OutputParserFile, CalculatorTablesAndTwoActionSplices) {
    TempDir dir;
    dir.write("calc.y", std::string(calculator) + "%%\nint main(void) { return yyparse(); }\n");
    TempDir skeletons;
    skeletons.write("murla.sim", "head $ middle $ tail\n");
    Env env;
    env.set["VEZUZERO"] = skeletons.path();
    auto result = run_murla(dir.path(), {"calc.y"}, env);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::string text = dir.read("calc.tbc");

    EXPECT_NE(text.find("#define\tNUM\t258\n"), std::string::npos);
    EXPECT_NE(text.find("#include <stdio.h>\n\n\n\n#define\tYYFINAL\t\t6\n"
                        "#define\tYYFLAG\t\t-32768\n#define\tYYNTBASE\t5\n"
                        "\n#define YYTRANSLATE(x) (yytranslate[x])\n"
                        "\nstatic char yytranslate[] = {     0,\n"),
              std::string::npos) << text;
    std::string::size_type tables = text.find(test_support::calculator_tables);
    ASSERT_NE(tables, std::string::npos) << text;

    // Everything after the purity line is the skeleton with the whole
    // action switch at each '$', then the trailing code.
    std::string rest = text.substr(tables + std::string(test_support::calculator_tables).size());
    // The grammar does not declare yyerror: C99 and later get it declared.
    const std::string declared =
        "\n/* The driver calls yyerror, which the grammar does not declare.  */\n"
        "#if defined __cplusplus || (defined __STDC_VERSION__ && __STDC_VERSION__ >= 199901L)\n"
        "void yyerror(const char *);\n#endif\n";
    ASSERT_EQ(rest.rfind(declared, 0), 0u) << rest;
    rest.erase(0, declared.size());
    std::string::size_type middle = rest.find(" middle ");
    std::string::size_type tail = rest.find(" tail\n");
    ASSERT_EQ(rest.rfind("head ", 0), 0u) << rest;
    ASSERT_NE(middle, std::string::npos);
    ASSERT_NE(tail, std::string::npos);
    std::string first = rest.substr(5, middle - 5);
    std::string second = rest.substr(middle + 8, tail - middle - 8);
    // After the arm copied from the grammar, each copy has a #line back to
    // the parser file that names the line after it; apart from the number
    // the copies are the same.
    const std::string arm_end = "break;}\n";
    std::vector<test_support::LineDirective> back = test_support::directives_naming(text, "calc.tbc");
    ASSERT_EQ(back.size(), 2u) << text;
    for (const auto &directive : back) EXPECT_EQ(directive.names, directive.line + 1);
    for (std::string *copy : {&first, &second}) {
        size_t directive = copy->find(arm_end + "#line ");
        ASSERT_NE(directive, std::string::npos) << *copy;
        directive += arm_end.size();
        copy->erase(directive, copy->find('\n', directive) + 1 - directive);
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.rfind("\n  switch (yyn) {\n", 0), 0u) << first;
    EXPECT_NE(first.find("case 1:"), std::string::npos) << first;
    EXPECT_EQ(first.substr(first.size() - 3), "\n}\n");
    // Reading stopped just after the second "%%" on line 7.
    EXPECT_EQ(rest.substr(tail),
              " tail\n#line 7 \"calc.y\"\n\nint main(void) { return yyparse(); }\n");
}

TEST(OutputParserFile, PurityLineAndLineMarkWithoutTrailingSection) {
    for (bool pure : {false, true}) {
        TempDir dir;
        dir.write("g.y", std::string(pure ? "%pure_parser\n" : "") + "%token x\n%%\ns : x ;\n");
        auto result = run_murla(dir.path(), {"g.y"});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        std::string text = dir.read("g.tbc");
        EXPECT_NE(text.find(pure ? "\n};\n#define YYIMPURE 1\n\n" : "\n};\n#define YYPURE 1\n\n"),
                  std::string::npos) << text;
        EXPECT_EQ(text.find(pure ? "#define YYPURE 1" : "#define YYIMPURE 1"), std::string::npos);
        // Reading ran to the end of the file, past its last line.
        std::string ending = pure ? "#line 5 \"g.y\"\n" : "#line 4 \"g.y\"\n";
        ASSERT_GE(text.size(), ending.size());
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << text;
    }
}

TEST(OutputParserFile, SemanticParserIncludesAttributesAndFramesTheGuards) {
    TempDir dir;
    dir.write("sem.y", "%semantic_parser\n%token x\n%%\ns : x %guard { yyerror = 1; } ;\n");
    auto result = run_murla(dir.path(), {"sem.y"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::string text = dir.read("sem.tbc");
    EXPECT_NE(text.find("\n\n#include \"sem.sth\"\n#include <stdio.h>\n\n"), std::string::npos)
        << text;
    for (const char *table : {"yyprhs", "yyrhs", "yystos"})
        EXPECT_NE(text.find(std::string("static short ") + table + "[] = {"), std::string::npos)
            << table;
    ASSERT_TRUE(dir.exists("sem.gdc"));
    std::string guards = dir.read("sem.gdc");
    EXPECT_EQ(guards.rfind("\n#include \"sem.sth\"\nextern int yyerror;\n", 0), 0u) << guards;
    const std::string close = "\n    }\n}\n";
    ASSERT_GT(guards.size(), close.size());
    EXPECT_EQ(guards.substr(guards.size() - close.size()), close) << guards;
}

// --direct keeps everything before its two splices (the functions before
// yyparse and the action splice) and after them, but for the line of the
// default YYLTYPE that names it the default, puts each action in the file
// once, and is refused for a semantic parser, leaving
// an earlier parser file as it was (the other files of a failed semantic
// run keep their text, as after any error).
TEST(OutputParserFile, DirectParserAroundTheSameSkeletonAndRefusedForSemanticParsers) {
    TempDir dir;
    dir.write("calc.y", std::string(calculator) + "%%\nint main(void) { return yyparse(); }\n");
    TempDir skeletons;
    skeletons.write("murla.sim", "head $parser_support$ $ tail\n");
    Env env;
    env.set["VEZUZERO"] = skeletons.path();
    ASSERT_EQ(run_murla(dir.path(), {"calc.y"}, env).exit_code, 0);
    const std::string table = dir.read("calc.tbc");
    auto direct_run = run_murla(dir.path(), {"--direct", "calc.y"}, env);
    ASSERT_EQ(direct_run.exit_code, 0) << direct_run.err;
    const std::string direct = dir.read("calc.tbc");
    const std::string type_end = "#define YYLTYPE yyltype\n";
    const std::string marker = "#define YYDIRECT_DEFAULT_LTYPE 1\n";
    const size_t marker_at = direct.find(type_end + marker);
    ASSERT_NE(marker_at, std::string::npos);
    std::string direct_head = direct.substr(0, direct.find("head ") + 5);
    direct_head.erase(marker_at + type_end.size(), marker.size());
    EXPECT_EQ(direct_head, table.substr(0, table.find("head ") + 5));
    const size_t table_tail = table.find(" tail\n"), direct_tail = direct.find(" tail\n");
    ASSERT_NE(direct_tail, std::string::npos);
    EXPECT_EQ(direct.substr(direct_tail), table.substr(table_tail));
    const std::string action = "yyval = yyvsp[-2] + yyvsp[0];";
    ASSERT_NE(direct.find(action), std::string::npos);
    EXPECT_EQ(direct.find(action), direct.rfind(action));
    EXPECT_NE(direct.find("yyascent_run("), std::string::npos);

    dir.write("sem.y", "%semantic_parser\n%token x\n%%\ns : x ;\n");
    dir.write("sem.tbc", "earlier\n");
    auto refused = run_murla(dir.path(), {"--direct", "sem.y"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "murla: --direct does not apply to a %semantic_parser grammar\n");
    EXPECT_EQ(dir.read("sem.tbc"), "earlier\n");
}

}  // namespace

namespace {

struct ListedGrammar {
    const char *name;
    std::string text;
};

std::string operators(int count) {
    std::string text, rules = "e : x\n";
    for (int i = 1; i <= count; ++i) {
        text += (i % 2 ? "%left op" : "%right op") + std::to_string(i) + "\n";
        rules += "  | e op" + std::to_string(i) + " e\n";
    }
    return text + "%token x\n%%\n" + rules + "  ;\n";
}

// The tables of a run agree with what its listing says, state by state.
TEST(OutputParserFile, TablesAgreeWithTheListing) {
    const std::vector<ListedGrammar> grammars = {
        {"calculator", calculator},
        {"nonassoc", "%token x\n%nonassoc LT\n%%\ne : e LT e | x ;\n"},
        {"dangling else",
         "%token IF THEN ELSE x\n%%\ns : IF x THEN s | IF x THEN s ELSE s | x ;\n"},
        {"reduce/reduce", "%token x\n%%\ns : a | b ;\na : x ;\nb : x ;\n"},
        {"error recovery",
         "%token x SEMI\n%%\nlist : | list stmt ;\nstmt : x SEMI | error SEMI ;\n"},
        {"mid-rule actions",
         "%token x y\n%%\ns : x { a(); } y { b(); } | s x ;\n"},
        {"expressions",
         "%token NUM LP RP\n%left PLUS MINUS\n%left TIMES\n%right NEG\n%%\n"
         "e : e PLUS e | e MINUS e | e TIMES e | MINUS e %prec NEG | LP e RP | NUM ;\n"},
        {"many operators", operators(120)},
    };
    for (const auto &g : grammars) {
        SCOPED_TRACE(g.name);
        TempDir dir;
        dir.write("g.y", g.text);
        auto result = run_murla(dir.path(), {"-v", "g.y"});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(test_support::listing_mismatches(dir.read("g.tbc"), dir.read("g.out")),
                  std::vector<std::string>{});
    }
}

}  // namespace

namespace {

// One rule s : n0 n1 ... of 16382 nonterminals, each with an empty rule,
// gives 16386 states: with the goto columns there are more vectors than a
// 16-bit count holds.  The empty input must
// still parse: 16382 empty reductions along the chain, the reduction to s,
// then end of input shifted into YYFINAL.
TEST(OutputParserFile, MoreVectorsThanASixteenBitCount) {
    const int nonterminals = 16382;
    std::string grammar = "%%\ns :", empty_rules;
    for (int i = 0; i < nonterminals; ++i) {
        grammar += " n" + std::to_string(i);
        empty_rules += "n" + std::to_string(i) + " : ;\n";
    }
    grammar += " ;\n" + empty_rules;
    TempDir dir;
    dir.write("wide.y", grammar);
    auto result = run_murla(dir.path(), {"wide.y"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::string text = dir.read("wide.tbc");
    ASSERT_GT(test_support::numeric_table(text, "yypact").size() +
                  test_support::numeric_table(text, "yypgoto").size(),
              32767u);

    test_support::DecodedTables decoded(text);
    std::vector<int> lhs = test_support::numeric_table(text, "yyr1");
    std::vector<int> length = test_support::numeric_table(text, "yyr2");
    int final_state = test_support::defined_value(text, "YYFINAL");
    std::vector<int> stack{0};
    for (int step = 0; step < 2 * nonterminals + 10 && stack.back() != final_state; ++step) {
        int action = decoded.action(stack.back(), 0);
        ASSERT_NE(action, test_support::ERROR_ACTION) << "state " << stack.back();
        if (action > 0) {
            stack.push_back(action);
        } else {
            stack.resize(stack.size() - length.at(-action));
            stack.push_back(decoded.goto_state(lhs.at(-action), stack.back()));
        }
    }
    EXPECT_EQ(stack.back(), final_state);
}

}  // namespace

namespace {

// Character literals keep their printable names (quotes and escapes as the
// scanner spells them) and yytname writes those names as C strings: every
// backslash and double quote gets a backslash, and a byte from 127 up
// (here 233, which the scanner keeps raw) three octal digits.
TEST(OutputParserFile, LiteralTokenNamesAsCStrings) {
    TempDir dir;
    dir.write("lit.y",
              "%%\ns : '\"' | '\\\\' | '\\n' | '\\t' | '\\b' | '\\001' | '\\177' | '\xe9' | '\\''"
              " ;\n");
    auto result = run_murla(dir.path(), {"lit.y"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<std::string> want = {
        "0",           "\"error\"",     "\"$illegal.\"", "\"'\\\"'\"",   "\"'\\\\\\\\'\"",
        "\"'\\\\n'\"", "\"'\\\\t'\"",   "\"'\\\\b'\"",   "\"'\\\\001'\"", "\"'\\\\177'\"",
        "\"'\\351'\"", "\"'\\\\''\"",   "\"s\""};
    EXPECT_EQ(test_support::table_elements(dir.read("lit.tbc"), "yytname"), want);
}

}  // namespace

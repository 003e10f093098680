// What the directives other parser generators use leave in the grammar description,
// which the later stages read: the expected conflicts with their lines,
// the name prefix, the flags, the %ident texts and the token strings.
#include <gtest/gtest.h>

#include <string>

#include "unit/reader_fixture.h"

using reader_test::read_text;

TEST(ReaderDirectives, ValuesRecordedInTheGrammar) {
    const auto result = read_text(
        "%expect 2\n%expect-rr 0\n%name-prefix \"calc_\"\n%debug\n%error_verbose\n"
        "%token_table\n%ident \"a\\\"b\"\n%ident \"two\"\n%token NUM\n%token ADD \"+\"\n"
        "%%\ne : e \"+\" e | NUM ;\n");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const Grammar &g = result.grammar;
    EXPECT_TRUE(g.expected_shift_reduce.given);
    EXPECT_EQ(g.expected_shift_reduce.count, 2);
    EXPECT_EQ(g.expected_shift_reduce.line, 1);
    EXPECT_TRUE(g.expected_reduce_reduce.given);
    EXPECT_EQ(g.expected_reduce_reduce.count, 0);
    EXPECT_EQ(g.expected_reduce_reduce.line, 2);
    EXPECT_EQ(g.name_prefix, "calc_");
    EXPECT_TRUE(g.debug_flag);
    EXPECT_TRUE(g.error_verbose_flag);
    EXPECT_TRUE(g.token_table_flag);
    EXPECT_FALSE(g.pure_parser_flag);
    EXPECT_EQ(g.idents, (std::vector<std::string>{"\"a\\\"b\"", "\"two\""}));
    // The string stands for its token in the rule: e : e ADD e.
    ASSERT_EQ(g.symbol_names[4], "ADD");
    EXPECT_EQ(g.symbol_alias[4], "\"+\"");
    EXPECT_EQ(g.symbol_alias[3], "");
    EXPECT_EQ(g.rule_items[1], 4);
}

TEST(ReaderDirectives, DefineVariables) {
    const auto prefix = read_text("%define api.prefix {yyp}\n%define api.pure\n%%\ns : ;\n");
    ASSERT_EQ(prefix.exit_code, 0) << prefix.err;
    EXPECT_EQ(prefix.grammar.name_prefix, "yyp");
    EXPECT_TRUE(prefix.grammar.pure_parser_flag);

    const auto quoted = read_text("%define api.prefix \"q\"\n%define parse.error verbose\n%%\ns : ;\n");
    ASSERT_EQ(quoted.exit_code, 0) << quoted.err;
    EXPECT_EQ(quoted.grammar.name_prefix, "q");
    EXPECT_TRUE(quoted.grammar.error_verbose_flag);

    // Without the directives nothing is set.
    const auto plain = read_text("%%\ns : ;\n");
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_EQ(plain.grammar.name_prefix, "");
    EXPECT_FALSE(plain.grammar.expected_shift_reduce.given);
    EXPECT_FALSE(plain.grammar.debug_flag || plain.grammar.error_verbose_flag ||
                 plain.grammar.token_table_flag);
}

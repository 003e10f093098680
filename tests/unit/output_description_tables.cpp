// The grammar description tables and the shape of a generated table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "output/description_tables.h"
#include "support/grammar_builder.h"
#include "support/table_decoder.h"

namespace {

// Compares the C source text written for the token translation, rule and right-hand side tables
// with exact strings or decoded elements, using small grammars. A test fills a Grammar, passes it
// with the temporary stream to one or more writers, and reads the accumulated text back through
// written(). SetUp and TearDown own that stream, so a test that replaces it must close the old one
// and leave an open one behind.
class DescriptionTables : public ::testing::Test {
protected:
    void SetUp() override { out = tmpfile(); }
    void TearDown() override { fclose(out); }
    // Flushes before going back to the start, so the text still buffered is read too. Holding the
    // character in an int keeps a 0xff byte distinct from EOF.
    std::string written() {
        fflush(out);
        rewind(out);
        std::string text;
        for (int c; (c = getc(out)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    FILE *out = nullptr;
};

TEST_F(DescriptionTables, NoTranslationsGiveTheIdentityMacroOnly) {
    Grammar grammar = test_support::build_grammar({{"x"}, {"s : x"}, {}});
    write_translation_table(out, grammar);
    EXPECT_EQ(written(), "\n#define YYTRANSLATE(x) (x)\n");
}

// 126 tokens still fit a char table, 127 need shorts.  User numbers
// without a token read 2; the table runs up to max_user_token.
TEST_F(DescriptionTables, TranslationTableTypeAndLength) {
    for (count_t tokens : {126, 127}) {
        Grammar grammar;
        grammar.translations_flag = 1;
        grammar.token_count = tokens;
        grammar.max_user_token = 300;
        grammar.token_translation.assign(301, 2);
        grammar.token_translation[300] = 3;
        grammar.token_translation[65] = 4;
        // A fresh stream for this token count; without it the second pass would append to the
        // first table and the prefix check would see the old text.
        fclose(out);
        out = tmpfile();
        write_translation_table(out, grammar);
        std::string text = written();
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the text begins with this string.
        EXPECT_EQ(text.rfind(tokens == 126 ? "\n#define YYTRANSLATE(x) (yytranslate[x])\n"
                                             "\nstatic char yytranslate[] = {     0,\n"
                                           : "\n#define YYTRANSLATE(x) (yytranslate[x])\n"
                                             "\nstatic short yytranslate[] = {     0,\n",
                             0),
                  0u);
        std::vector<int> values = test_support::numeric_table(text, "yytranslate");
        ASSERT_EQ(values.size(), 301u);
        // Element 0 is written as 0 although token_translation[0] holds 2.
        EXPECT_EQ(values[0], 0);
        EXPECT_EQ(values[65], 4);
        EXPECT_EQ(values[300], 3);
        // Of the 301 elements, those at 0, 65 and 300 differ from 2, which leaves 298.
        EXPECT_EQ(std::count(values.begin(), values.end(), 2), 298);
    }
}

TEST_F(DescriptionTables, NamesAreEscapedCStrings) {
    Grammar grammar = test_support::build_grammar(
        {{"'\"'", "back\\slash", std::string("bell\007"), "tab\tnl\nbs\b",
          std::string("e\xe9") + "\x7f", "plain"},
         {"s : plain"}, {}});
    write_rule_tables(out, grammar);
    std::vector<std::string> names = test_support::table_elements(written(), "yytname");
    // These are the literals as they stand in the generated source: byte 0xe9 appears as octal
    // \351 and 0x7f as \177.
    std::vector<std::string> want = {
        "0", "\"error\"", "\"$illegal.\"", "\"'\\\"'\"", "\"back\\\\slash\"", "\"bell\\007\"",
        "\"tab\\tnl\\nbs\\b\"", "\"e\\351\\177\"", "\"plain\"", "\"s\""};
    EXPECT_EQ(names, want);
}

// One rule: yyrline, yyr1 and yyr2 have two elements each, and yytname
// ends with the first nonterminal.
TEST_F(DescriptionTables, RuleTablesOfOneRule) {
    Grammar grammar = test_support::build_grammar({{"x", "y"}, {"s : x y x"}, {}});
    grammar.rule_line[1] = 12;
    write_rule_tables(out, grammar);
    EXPECT_EQ(written(),
              "\nstatic short yyrline[] = {     0,\n    12\n};\n"
              "\nstatic const char *const yytname[] = {     0,\n"
              "\"error\",\"$illegal.\",\"x\",\"y\",\"s\"\n};\n"
              "\nstatic short yyr1[] = {     0,\n     5\n};\n"
              "\nstatic short yyr2[] = {     0,\n     3\n};\n");
}

// Eleven rules give eleven plus one elements in yyrline: the opening
// line, ten on the next, one on a third line.  An empty first rule gives 0
// for its start and a lone terminator in yyrhs.
TEST_F(DescriptionTables, LineBreaksAndEmptyFirstRule) {
    test_support::GrammarDescription shape{{"x"}, {"s :"}, {}};
    for (int i = 0; i < 10; ++i) shape.rules.push_back("s : x");
    Grammar grammar = test_support::build_grammar(shape);
    // Goes before write_rule_tables, which leaves rule_rhs_start empty.
    write_rhs_tables(out, grammar);
    write_rule_tables(out, grammar);
    std::string text = written();
    // Rule 1 takes one element, its terminator, and the others two, x and a terminator, so the
    // starts run 0, 1, 3 up to 1 + 2 * 9 = 19.
    EXPECT_NE(text.find("\nstatic short yyprhs[] = {     0,\n     0,     1,     3,     5,     7,"
                        "     9,    11,    13,    15,    17,\n    19\n};\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("\nstatic short yyrhs[] = {     0,\n     3,     0,     3,     0,"),
              std::string::npos) << text;
    // One element for the empty rule plus 10 * 2 for the others; the opening 0 of yyrhs is real
    // data here, not filler.
    EXPECT_EQ(test_support::numeric_table(text, "yyrhs").size(), 21u);
    EXPECT_NE(text.find("\nstatic short yyr2[] = {     0,\n     0,     1,     1,     1,     1,"
                        "     1,     1,     1,     1,     1,\n     1\n};\n"),
              std::string::npos) << text;
}

}  // namespace

// The grammar tables the reader builds: numbering, right-hand sides,
// token translation, precedence and rule lines.
#include <string>
#include <vector>

#include "reader_fixture.h"
#include "support/grammar_builder.h"

using reader_test::read_text;
using V = std::vector<count_t>;
using Names = std::vector<std::string>;

// Numbering puts tokens ahead of nonterminals: expr is met before '+' in the text, yet '+' gets 4
// and expr 5. The reserved names hold 0 to 2, so the first declared token is 3.
TEST(ReaderTables, SmallExpressionGrammar) {
    auto r = read_text("%token NUM\n%%\nexpr : expr '+' NUM\n     | NUM\n     ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Grammar &g = r.grammar;
    EXPECT_EQ(g.symbol_count, 6);
    EXPECT_EQ(g.nonterminal_count, 1);
    EXPECT_EQ(g.token_count, 5);
    EXPECT_EQ(g.rule_count, 2);
    EXPECT_EQ(g.item_count, 6);
    // The right-hand sides lie end to end, each closed by its negated rule number, with a final 0
    // after the last. Rule 1 is 5 4 3 -1, so rule 2 starts at index 4. item_count is 6 because it
    // leaves out the final 0.
    EXPECT_EQ(g.rule_items, (V{5, 4, 3, -1, 3, -2, 0}));
    EXPECT_EQ(g.rule_lhs[1], 5);
    EXPECT_EQ(g.rule_lhs[2], 5);
    EXPECT_EQ(g.rule_rhs_start[1], 0);
    EXPECT_EQ(g.rule_rhs_start[2], 4);
    EXPECT_EQ(g.symbol_names, (Names{"$", "error", "$illegal.", "NUM", "'+'", "expr"}));
    EXPECT_EQ(g.start_symbol, 5);
    EXPECT_EQ(g.error_token, 1);
    EXPECT_EQ(g.rule_precedence[1], 0);
    EXPECT_EQ(g.rule_precedence[2], 0);
    EXPECT_TRUE(g.translations_flag);
    EXPECT_EQ(g.max_user_token, 258);
    // An assertion that stops the test, since the loop below indexes up to 258. The size is
    // max_user_token + 1.
    ASSERT_EQ(g.token_translation.size(), 259u);
    for (int u = 0; u <= 258; ++u) {
        // '+' is 43 in ASCII, error holds 256, $illegal. 257, and NUM gets the first automatic
        // number, 258. Numbers without a token, 0 among them, map to 2, which is $illegal.
        count_t expected = u == 43 ? 4 : u == 256 ? 1 : u == 257 ? 2 : u == 258 ? 3 : 2;
        EXPECT_EQ(g.token_translation[u], expected) << "user number " << u;
    }
    // With translation on, the define carries the user number 258, not the internal 3. The literal
    // '+' has no define.
    EXPECT_EQ(r.table, "\n/*  A Murla parser, made from g.y  */\n\n#define\tNUM\t258\n\n");
}

// Every grammar translates, a literal or not: the table maps nothing
// below 256 to a token.
TEST(ReaderTables, EmptyRuleAndTranslationWithoutLiterals) {
    auto r = read_text("%%\ns : ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Grammar &g = r.grammar;
    EXPECT_EQ(g.rule_items, (V{-1, 0}));
    EXPECT_EQ(g.item_count, 1);
    EXPECT_EQ(g.rule_rhs_start[1], 0);
    EXPECT_EQ(g.token_count, 3);
    EXPECT_EQ(g.symbol_count, 4);
    EXPECT_EQ(g.start_symbol, 3);
    EXPECT_TRUE(g.translations_flag);
    V translation(258, 2);  // every number the illegal token ...
    translation[256] = 1;   // ... but error's
    EXPECT_EQ(g.token_translation, translation);
    EXPECT_EQ(g.symbol_precedence[0], 0);
    EXPECT_EQ(g.symbol_assoc[0], Assoc::none);
}

// Without a character literal, named tokens are numbered from 258 all the
// same, never below 256 where a raw character would be taken for one.
TEST(ReaderTables, TokensWithoutLiteralsNumberedFrom258) {
    auto r = read_text("%token NUM PLUS\n%%\ne : e PLUS NUM | NUM ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.table, "\n/*  A Murla parser, made from g.y  */\n\n#define\tNUM\t258\n#define\tPLUS\t259\n\n");
    EXPECT_EQ(r.grammar.token_translation[258], 3);
    EXPECT_EQ(r.grammar.token_translation[259], 4);
    EXPECT_EQ(r.grammar.token_translation['\a'], 2);
}

// A mid-rule action becomes a generated nonterminal whose empty rule comes
// before the rule that holds it; case labels equal the final rule numbers.
TEST(ReaderTables, MidRuleActionRule) {
    // The inner action takes a place among the symbols, so B is $3, not $2. Rule 2 has three
    // places, and $n becomes yyvsp[n - 3]: $1 gives -2 and $3 gives 0.
    auto r = read_text("%token A B\n%%\ns : A { f(); } B { g($1, $3); } ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Grammar &g = r.grammar;
    EXPECT_EQ(g.symbol_names, (Names{"$", "error", "$illegal.", "A", "B", "s", "@1"}));
    EXPECT_EQ(g.rule_items, (V{-1, 3, 6, 4, -2, 0}));
    EXPECT_EQ(g.item_count, 5);
    EXPECT_EQ(g.rule_lhs[1], 6);
    EXPECT_EQ(g.rule_lhs[2], 5);
    // The start symbol is s, the first left-hand side written, even though rule 1 now belongs to
    // @1.
    EXPECT_EQ(g.start_symbol, 5);
    // The framing around the arms belongs to the output phase.
    EXPECT_NE(r.actions.find("\ncase 1:\n#line 3 \"g.y\"\n{ f(); ;\n    break;}"
                             "\ncase 2:\n#line 3 \"g.y\"\n{ g(yyvsp[-2], yyvsp[0]); ;\n    break;}"),
              std::string::npos)
        << r.actions;
}

// Two actions next to each other each get a generated rule, so every case
// label is used once and each action keeps its own stack place.
TEST(ReaderTables, AdjacentActionsGetRulesOfTheirOwn) {
    auto r = read_text("%token A B\n%%\ns : A {a();} {b($2);} B {c($4);} ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Grammar &g = r.grammar;
    EXPECT_EQ(g.symbol_names, (Names{"$", "error", "$illegal.", "A", "B", "s", "@1", "@2"}));
    // Both empty rules come first as -1 and -2, then rule 3 reads A @1 @2 B.
    EXPECT_EQ(g.rule_items, (V{-1, -2, 3, 6, 7, 4, -3, 0}));
    EXPECT_NE(r.actions.find("case 1:\n#line 3 \"g.y\"\n{a();"), std::string::npos) << r.actions;
    // When b runs, A and @1 are on the stack, so $2 is the top one, the value left by a: offset 2
    // - 2 = 0.
    EXPECT_NE(r.actions.find("case 2:\n#line 3 \"g.y\"\n{b(yyvsp[0]);"), std::string::npos);
    EXPECT_NE(r.actions.find("case 3:\n#line 3 \"g.y\"\n{c(yyvsp[0]);"), std::string::npos);
}

TEST(ReaderTables, RulesEndAtTheNextColonOrBar) {
    // The first rule has no semicolon; d followed by a colon ends it. The bar after a semicolon
    // goes on with the same left-hand side, so rule 4 also belongs to a. Entry 0 of rule_lhs is a
    // filler, as rules count from 1.
    auto r = read_text("%token b c e\n%%\na : b c\nd : e ;\na : b ; | c ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Grammar &g = r.grammar;
    // a 6, d 7; b 3, c 4, e 5
    EXPECT_EQ(g.rule_items, (V{3, 4, -1, 5, -2, 3, -3, 4, -4, 0}));
    EXPECT_EQ(g.rule_lhs, (V{0, 6, 7, 6, 6}));
    EXPECT_EQ(g.rule_line[1], 3);
    EXPECT_EQ(g.rule_line[2], 4);
    EXPECT_EQ(g.rule_line[4], 5);
}

TEST(ReaderTables, PrecedenceLevelsAndRulePrecedence) {
    auto r = read_text(
        "%left '+' '-'\n%left '*' '/'\n%right POW\n%nonassoc LT GT ;\n%left A\n%token B\n%%\n"
        "x : A B\n  | A B %prec A\n  | x '+' x\n  | x POW\n  | B %prec x\n  | ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Grammar &g = r.grammar;
    // '+' 3 '-' 4 '*' 5 '/' 6 POW 7 LT 8 GT 9 A 10 B 11
    EXPECT_EQ(g.symbol_precedence, (V{0, 0, 0, 1, 1, 2, 2, 3, 4, 4, 5, 0, 0}));
    const Assoc n = Assoc::none, l = Assoc::left, ri = Assoc::right, a = Assoc::nonassoc;
    EXPECT_EQ(g.symbol_assoc, (std::vector<Assoc>{n, n, n, l, l, l, l, ri, a, a, l, n, n}));
    EXPECT_EQ(g.rule_precedence, (V{0, 0, 5, 1, 3, 0, 0}));
}

TEST(ReaderTables, UndefinedSymbolBecomesLastNonterminal) {
    auto r = read_text("%token A\n%%\ns : A u A | v ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Grammar &g = r.grammar;
    // The messages do not fail the read: the exit code stays 0 and both symbols become
    // nonterminals without rules.
    EXPECT_EQ(r.err,
              "symbol u used, not defined as token, and no rules for it\n"
              "symbol v used, not defined as token, and no rules for it\n");
    EXPECT_EQ(g.token_count, 4);
    EXPECT_EQ(g.nonterminal_count, 3);
    EXPECT_EQ(g.symbol_names, (Names{"$", "error", "$illegal.", "A", "s", "u", "v"}));
    EXPECT_EQ(g.rule_items, (V{3, 5, 3, -1, 6, -2, 0}));
}

TEST(ReaderTables, UserNumbers) {
    auto r = read_text("%token <ival> NUM 300 'x'\n%token Z 0\n%left P 500\n%%\ns : NUM 'x' Z P '\\033' ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Grammar &g = r.grammar;
    // error 256, $illegal. 257, NUM 300, 'x' 120, Z automatic 258, P 500, '\033' 27
    EXPECT_EQ(g.max_user_token, 500);
    EXPECT_EQ(g.token_translation[300], 3);
    EXPECT_EQ(g.token_translation[120], 4);
    EXPECT_EQ(g.token_translation[258], 5);
    EXPECT_EQ(g.token_translation[500], 6);
    EXPECT_EQ(g.token_translation[27], 7);
    EXPECT_EQ(g.symbol_names[7], "'\\033'");
    // Z was declared with 0, but that means no number of its own, so 0 still leads to $illegal.
    EXPECT_EQ(g.token_translation[0], 2);
}

// Enough rules to grow the rule-line table many times, and a long chain of
// symbols; the lines stay those of each rule.
TEST(ReaderTables, TenThousandRules) {
    std::string text = "%token T\n%%\n";
    for (int i = 0; i < 10000; ++i) text += "s" + std::to_string(i) + " : T s" + std::to_string(i + 1) + " ;\n";
    text += "s10000 : T ;\n";
    auto r = read_text(text);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Grammar &g = r.grammar;
    EXPECT_EQ(g.rule_count, 10001);
    // Rules 1 to 10000 take three items each, two symbols and the end mark; the last rule takes
    // two. Rule 10001 therefore starts at index 30000.
    EXPECT_EQ(g.item_count, 10000 * 3 + 2);
    EXPECT_GE(g.rule_line.size(), 10002u);
    for (int rule : {1, 9, 10, 11, 20, 21, 5000, 10001}) EXPECT_EQ(g.rule_line[rule], rule + 2);
    EXPECT_EQ(g.rule_items[g.rule_rhs_start[10001]], 3);
}

TEST(ReaderTables, TrailingCodeIsLeftUnread) {
    auto r = read_text("%%\ns : ;\n%%\nint main() { return 0; }\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Reading stops directly after the second %%, so the line end behind it is still in the stream
    // and the line count stays at 3.
    EXPECT_EQ(r.rest, "\nint main() { return 0; }\n");
    EXPECT_EQ(r.line, 3);
}

TEST(ReaderTables, ModeFlags) {
    auto r = read_text("%pure_parser\n%union { int i; }\n%%\ns : ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.grammar.pure_parser_flag);
    EXPECT_TRUE(r.grammar.union_declared_flag);
    EXPECT_FALSE(r.grammar.semantic_parser_flag);
    // A second read in the same process must start with the flags cleared; nothing may carry over
    // from the first.
    auto plain = read_text("%%\ns : ;\n");
    EXPECT_FALSE(plain.grammar.pure_parser_flag);
    EXPECT_FALSE(plain.grammar.union_declared_flag);
}

// Symbols, rules and items go past 32767, where 16-bit counts stopped.
TEST(ReaderTables, CountsPastSixteenBits) {
    std::string symbols = "%token";
    for (int i = 0; i < 32766; ++i) symbols += " T" + std::to_string(i);
    auto many_symbols = read_text(symbols + "\n%%\ns : T32765 ;\n");
    ASSERT_EQ(many_symbols.exit_code, 0) << many_symbols.err;
    // "$", error, $illegal., the tokens and s.
    EXPECT_EQ(many_symbols.grammar.symbol_count, 32770);
    // Three reserved symbols come first, so token Ti has number i + 3 and T32765 is 32768, the
    // first value a signed 16-bit count cannot hold. Stored in one, it would turn negative and
    // look like a rule end in rule_items.
    EXPECT_EQ(many_symbols.grammar.symbol_names[32768], "T32765");
    EXPECT_EQ(many_symbols.grammar.rule_items[0], 32768);

    std::string rules = "%%\n";
    for (int i = 0; i < 32768; ++i) rules += "s:;";
    auto many_rules = read_text(rules);
    ASSERT_EQ(many_rules.exit_code, 0) << many_rules.err;
    EXPECT_EQ(many_rules.grammar.rule_count, 32768);
    // An empty rule is just its end mark, so rule n sits at index n - 1.
    EXPECT_EQ(many_rules.grammar.rule_items[32767], -32768);

    std::string items = "%token A\n%%\n";
    for (int i = 0; i < 10923; ++i) items += "s:A A;";
    auto many_items = read_text(items);
    ASSERT_EQ(many_items.exit_code, 0) << many_items.err;
    // 10923 rules of three items make 32769; the last one starts at 10922 * 3 = 32766.
    EXPECT_EQ(many_items.grammar.item_count, 32769);
    EXPECT_EQ(many_items.grammar.rule_rhs_start[10923], 32766);
}

TEST(ReaderTables, NonterminalsCountOnceAndLateStart) {
    // expr is named twice by %nterm and is a left-hand side: one nonterminal.
    // The %start between rules replaces the first rule's left-hand side.
    auto r = read_text("%nterm expr expr\n%token A\n%%\nexpr : A ;\n%start b\nb : expr ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Grammar &g = r.grammar;
    EXPECT_EQ(g.nonterminal_count, 2);
    EXPECT_EQ(g.symbol_names, (Names{"$", "error", "$illegal.", "A", "expr", "b"}));
    // Without the late %start this would be 4, expr, the left-hand side of the first rule.
    EXPECT_EQ(g.start_symbol, 5);
    EXPECT_EQ(g.rule_items, (V{3, -1, 4, -2, 0}));
}

// The grammar builder's text reads back into the tables it builds: the
// benchmark times the reader on that text and relies on it.
TEST(ReaderTables, GrammarBuilderTextReadsBackToTheBuiltTables) {
    const std::vector<test_support::GrammarDescription> cases = {
        {{"NUM", "'+'", "'*'", "'-'"},
         {"e : e '+' e", "e : e '*' e", "e : '-' e %prec '*'", "e : NUM", "e : f", "f :"},
         {{Assoc::left, {"'+'"}}, {Assoc::right, {"'*'", "'-'"}}, {Assoc::nonassoc, {"NUM"}}}},
        // A nonterminal used but given no rules comes last.
        {{"x"}, {"s : u x", "s : t", "t : x"}, {}},
    };
    for (const auto &description : cases) {
        SCOPED_TRACE(description.rules.front());
        const Grammar built = test_support::build_grammar(description);
        auto r = read_text(test_support::grammar_text(description));
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const Grammar &g = r.grammar;
        EXPECT_EQ(g.symbol_names, built.symbol_names);
        EXPECT_EQ(g.token_count, built.token_count);
        EXPECT_EQ(g.start_symbol, built.start_symbol);
        EXPECT_EQ(g.rule_items, built.rule_items);
        EXPECT_EQ(g.rule_lhs, built.rule_lhs);
        EXPECT_EQ(g.rule_rhs_start, built.rule_rhs_start);
        EXPECT_EQ(g.rule_precedence, built.rule_precedence);
        EXPECT_EQ(g.symbol_precedence, built.symbol_precedence);
        EXPECT_EQ(g.symbol_assoc, built.symbol_assoc);
    }
}

// YYEOF, used in a rule and never declared, is the end of input, symbol
// 0: not a symbol of its own, not in the translation, and no warning.
// Declared as a token or given rules, it is an ordinary symbol.
TEST(ReaderTables, UndeclaredYyeofIsTheEndOfInput) {
    auto r = read_text("%token A\n%%\ns : A YYEOF | YYEOF ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Grammar &g = r.grammar;
    EXPECT_TRUE(g.end_of_input_in_rules);
    EXPECT_EQ(g.symbol_names, (Names{"$", "error", "$illegal.", "A", "s"}));
    EXPECT_EQ(g.rule_items, (V{3, 0, -1, 0, -2, 0}));
    EXPECT_EQ(g.rule_end_item(1), 2);
    EXPECT_EQ(g.rule_end_item(2), 4);
    EXPECT_EQ(g.token_translation[258], 3);

    // A destructor for the symbols without a type does not serve it.
    auto destroyed = read_text("%token A\n%destructor { } <>\n%%\ns : A YYEOF ;\n");
    ASSERT_EQ(destroyed.exit_code, 0) << destroyed.err;
    for (const SymbolDestructor &served : destroyed.grammar.text.directives.symbol_destructors)
        EXPECT_NE(served.symbol, 0);
    EXPECT_FALSE(destroyed.grammar.text.directives.symbol_destructors.empty());

    for (const char *text : {"%token A YYEOF\n%%\ns : A YYEOF ;\n", "%token A\n%%\ns : A YYEOF ;\nYYEOF : A ;\n"}) {
        auto declared = read_text(text);
        ASSERT_EQ(declared.exit_code, 0) << declared.err;
        EXPECT_FALSE(declared.grammar.end_of_input_in_rules) << text;
        EXPECT_EQ(declared.grammar.symbol_count, 6) << text;
        EXPECT_GT(declared.grammar.rule_items[1], 2) << text;
    }
}

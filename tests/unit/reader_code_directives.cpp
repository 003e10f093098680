// What the reader records for %parse-param, %lex-param, %code, %destructor
// and %initial-action: the declarations and the names they declare, the
// blocks with their places and lines, and which destructor serves each
// symbol.
#include <string>
#include <vector>

#include "reader_fixture.h"

using reader_test::read_text;

namespace {

TEST(ReaderCodeDirectives, ParametersAndTheNamesTheyDeclare) {
    auto r = read_text("%parse-param { struct ctx *ctx } {int (*f)(int)}\n%parse_param { char *v[4] }\n"
                       "%lex-param {unsigned long n}\n%%\ns : ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const DirectiveText &d = r.grammar.text.directives;
    ASSERT_EQ(d.parse_params.size(), 3u);
    EXPECT_EQ(d.parse_params[0].text, " struct ctx *ctx ");
    std::vector<std::string> names;
    for (const ParameterText &p : d.parse_params) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ctx", "f", "v"}));
    EXPECT_EQ(d.parse_params[2].line, 2);
    ASSERT_EQ(d.lex_params.size(), 1u);
    EXPECT_EQ(d.lex_params[0].name, "n");
}

TEST(ReaderCodeDirectives, CodeBlocksKeepTheirPlaceAndLine) {
    auto r = read_text("%code { a(); }\n%code requires {\nb }\n%code  provides{c}\n%code top { \"}\" /* } */ }\n"
                       "%%\ns : ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<CodeBlock> &blocks = r.grammar.text.directives.code_blocks;
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].place, CodePlace::plain);
    EXPECT_EQ(blocks[1].place, CodePlace::requires_);
    EXPECT_EQ(blocks[2].place, CodePlace::provides);
    EXPECT_EQ(blocks[3].place, CodePlace::top);
    EXPECT_EQ(blocks[1].text, "\nb ");
    EXPECT_EQ(blocks[1].line, 2);
    EXPECT_EQ(blocks[2].line, 4);
    EXPECT_EQ(blocks[3].text, " \"}\" /* } */ ");
}

// A symbol named takes its destructor over one for its tag, a tag over
// <*>, and <> serves the untyped symbols but error and those of mid-rule
// actions; $$ splits the code where each symbol's value goes.
TEST(ReaderCodeDirectives, EachSymbolTakesTheClosestDestructor) {
    auto r = read_text("%union { int i; char *s; }\n%token <s> A B\n%token C error\n%type <i> e\n"
                       "%destructor { any($$); } <*>\n%destructor { tag($$, $<i>$, @$); } <s>\n"
                       "%destructor { named($$); } B\n%destructor { none(); } <>\n"
                       "%%\ne : A { } B C error { $$ = 0; } ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const DirectiveText &d = r.grammar.text.directives;
    ASSERT_EQ(d.destructors.size(), 4u);
    EXPECT_EQ(d.destructors[1].parts,
              (std::vector<std::string>{" tag(", ", (*yyvaluep).i, (*yylocationp)); "}));
    std::vector<std::string> served;
    for (const SymbolDestructor &each : d.symbol_destructors)
        served.push_back(r.grammar.symbol_names[each.symbol] + " " + std::to_string(each.code) + " " + each.tag);
    EXPECT_EQ(served, (std::vector<std::string>{"A 1 s", "B 2 s", "C 3 ", "e 0 i"}));
}

TEST(ReaderCodeDirectives, InitialActionNamesTheScannerValueAndLocation) {
    auto r = read_text("%initial-action { $$ = 1; $<s>$ = 0; @$.first_line = 2; }\n%%\ns : { x(@$); } ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const DirectiveText &d = r.grammar.text.directives;
    ASSERT_TRUE(d.has_initial_action);
    EXPECT_EQ(d.initial_action.parts,
              (std::vector<std::string>{" yylval = 1; yylval.s = 0; yylloc.first_line = 2; "}));
    EXPECT_NE(r.actions.find("x(yyloc);"), std::string::npos) << r.actions;
}

}  // namespace

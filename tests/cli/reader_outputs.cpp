// What a successful read leaves in the output files: the banner and token
// definitions of the parser file, the token header, and in semantic-parser
// mode the attribute and guard files.
#include <gtest/gtest.h>

#include <string>

#include "support/cli_run.h"

using test_support::run_murla;
using test_support::TempDir;

namespace {

const std::string banner = "\n/*  A Murla parser, made from g.y  */\n\n";

bool starts_with(const std::string &text, const std::string &prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// What the header declares for a scanner after the token numbers, for a
// grammar without a %union: the parser's default value and location
// types, guarded, and the globals.
const std::string scanner_declarations =
    "\n#ifndef YYSTYPE\n#define YYSTYPE int\n#endif\n"
    "\n#ifndef YYLTYPE\ntypedef\n  struct yyltype\n    {\n      int timestamp;\n\t   int first_line;\n"
    "\t  int first_column;\n      int last_line;\n\t    int last_column;\n\t    char *text;\n   }\n"
    "  yyltype;\n\n#define YYLTYPE yyltype\n#endif\n\n"
    "extern YYSTYPE yylval;\nextern YYLTYPE yylloc;\n";

}  // namespace

// Named tokens get 258 and up, also in a grammar without a literal.
TEST(ReaderOutputs, TokenDefinitionsInParserAndHeader) {
    TempDir dir;
    dir.write("g.y", "%token NUM PLUS\n%%\ne : e PLUS NUM | NUM ;\n");
    auto result = run_murla(dir.path(), {"-d", "g.y"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string defines = "#define\tNUM\t258\n#define\tPLUS\t259\n\n";
    EXPECT_EQ(dir.read("g.tbh"), defines + scanner_declarations);
    EXPECT_TRUE(starts_with(dir.read("g.tbc"), banner + defines));
}

// The header of a %union grammar holds its typedef under the guard that
// the parser's own copy has; a pure parser's header declares no globals.
TEST(ReaderOutputs, HeaderValueTypes) {
    TempDir dir;
    dir.write("g.y", "%union { int i; char *s; }\n%token <i> NUM\n%%\ne : NUM ;\n");
    dir.write("p.y", "%pure_parser\n%token NUM\n%%\ne : NUM ;\n");
    ASSERT_EQ(run_murla(dir.path(), {"-d", "g.y"}).exit_code, 0);
    ASSERT_EQ(run_murla(dir.path(), {"-d", "p.y"}).exit_code, 0);
    const std::string header = dir.read("g.tbh");
    const std::string typed =
        "\n#ifndef YYSTYPE_DECLARED\ntypedef union { int i; char *s; } YYSTYPE;\n#define YYSTYPE_DECLARED 1\n#endif\n";
    EXPECT_TRUE(starts_with(header, "#define\tNUM\t258\n\n" + typed + "\n#ifndef YYLTYPE\n")) << header;
    EXPECT_TRUE(header.ends_with("extern YYSTYPE yylval;\nextern YYLTYPE yylloc;\n")) << header;
    const std::string parser = dir.read("g.tbc");
    EXPECT_NE(parser.find("\n#ifndef YYSTYPE_DECLARED\n#line 1 \"g.y\"\ntypedef union { int i; char *s; } YYSTYPE;\n"
                          "#define YYSTYPE_DECLARED 1\n#endif\n"),
              std::string::npos);
    const std::string pure = dir.read("p.tbh");
    EXPECT_TRUE(pure.ends_with("#define YYLTYPE yyltype\n#endif\n\n")) << pure;
}

// "error", names with a point and character literals get no definition;
// with a literal present the user numbers are written.
TEST(ReaderOutputs, SkippedTokenDefinitions) {
    TempDir dir;
    dir.write("g.y", "%token .dot 'c' X end.\n%%\ns : .dot 'c' X end. error ;\n");
    auto result = run_murla(dir.path(), {"-d", "g.y"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(dir.read("g.tbh"), "#define\tX\t259\n\n" + scanner_declarations);
    EXPECT_TRUE(starts_with(dir.read("g.tbc"), banner + "#define\tX\t259\n\n"));
}

TEST(ReaderOutputs, SemanticParserFiles) {
    TempDir dir;
    dir.write("g.y",
              "%{\nint before;\n%}\n"
              "%semantic_parser\n"
              "%{\nint after;\n%}\n"
              "%token A\n"
              "%%\n"
              "s : A { m($1); } x %guard $1 > 0 ;\n"
              "  | A A %guard $$ == 0 { $$ = @1; } ;\n"
              "x : ;\n");
    // A skeleton of our own in the current directory, found first: it is
    // only the place where the action text goes.
    dir.write("murla.hai", "$");
    auto result = run_murla(dir.path(), {"-d", "g.y"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");

    // Text written before the switch is carried into the .sth file.
    std::string attrs = dir.read("g.sth");
    EXPECT_TRUE(starts_with(attrs, "#line 1 \"g.y\"\n\nint before;\n#line 5 \"g.y\"\n\nint after;\n"
                                   "#line 8 \"g.sth\"\n\n#ifndef YYLTYPE\n"))
        << attrs;
    EXPECT_NE(attrs.find("#define\tYYERROR\treturn(1)\n#ifndef YYSTYPE\n#define YYSTYPE int\n#endif\n"),
              std::string::npos);

    // Offsets are 0 in this mode; a guard shares its rule's label.
    std::string guards = dir.read("g.gdc");
    EXPECT_NE(guards.find("\ncase 2:\n#line 10 \"g.y\"\n{ yyvsp[1] > 0 ;\n    break;}"
                          "\ncase 3:\n#line 11 \"g.y\"\n{ yyval == 0 ;\n    break;}"
                          "\n#line 27 \"g.gdc\"\n\n    }\n}\n"),
              std::string::npos)
        << guards;
    std::string parser = dir.read("g.tbc");
    EXPECT_NE(parser.find("\ncase 1:\n#line 10 \"g.y\"\n{ m(yyvsp[1]); ;\n    break;}"), std::string::npos);
    EXPECT_NE(parser.find("\ncase 3:\n#line 11 \"g.y\"\n{ yyval = yylsp[1]; ;\n    break;}"), std::string::npos);
    EXPECT_TRUE(starts_with(parser, banner + "#define\tA\t258\n#define\tTA\t3\n\n"));

    // The header adds the nonterminals, except the generated @1, and then
    // what a scanner needs: the semantic parser's values are global.
    EXPECT_EQ(dir.read("g.tbh"), "#define\tA\t258\n#define\tTA\t3\n\n#define\tNTs\t4\n#define\tNTx\t6\n" +
                                     scanner_declarations);
}

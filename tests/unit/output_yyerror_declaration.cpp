// The declaration of yyerror made from the trailing code's definition.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "output/yyerror_declaration.h"

TEST(YyerrorDeclaration, FromTheTrailingCodesDefinition) {
    struct Case {
        std::string code;
        std::optional<std::string> declaration;
    };
    const std::vector<Case> cases = {
        {"void yyerror(const char *s) { puts(s); }", "void yyerror(const char *s);"},
        {"int x;\nstatic int\nyyerror (const char *s)\n{\n  return 0;\n}\n", "static int yyerror(const char *s);"},
        {"/* messages */\nvoid\nyyerror(const char *fmt,\n        ...)\n{ }", "void yyerror(const char *fmt, ...);"},
        {"int f(void) { return 1; } void yyerror(char *s) {}", "void yyerror(char *s);"},
        // Old-style: a declaration without a prototype, int by default.
        {"yyerror(s)\nchar *s;\n{\n}\n", "int yyerror();"},
        {"void\nyyerror(s) char *s; { }", "void yyerror();"},
        // Calls and declarations are no definitions; a later one counts.
        {"int f(void) { yyerror(\"x\"); return 0; }", std::nullopt},
        {"void yyerror(const char *);\nint g;\n", std::nullopt},
        {"void f(void) { yyerror(\"x\"); }\nvoid yyerror(const char *m) { }", "void yyerror(const char *m);"},
        {"void my_yyerror(const char *m) { } int yyerrors(void) { return 0; }", std::nullopt},
        {"", std::nullopt},
        // The head's lines reach back to the start of the code, or to an
        // empty line.
        {"\nvoid\nyyerror(const char *m) {}", "void yyerror(const char *m);"},
        {"int\nyyerror(const char *m) {}", "int yyerror(const char *m);"},
        {"int a;\n\nint\nyyerror(const char *m) {}", "int yyerror(const char *m);"},
        {"#include <stdio.h>\nvoid yyerror(const char *m) {}", "void yyerror(const char *m);"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(yyerror_declaration_from(c.code), c.declaration);
    }
}

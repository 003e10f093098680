// The fixed text around the rule actions: the reader calls the prologue
// before the rules section and the epilogue after it, and the case arms of
// the actions (and guards) fall between the two.
#include <cstdio>

#include "driver/files.h"
#include "output/parser_file.h"

void write_action_prologue(const Grammar &grammar) {
    if (grammar.semantic_parser_flag) {
        // The guard function of the .gdc file, which includes the .sth file.
        fprintf(guard_output,
                "\n#include \"%s\"\nextern int yyerror;\nextern int yycost;\n"
                "extern char * yymsg;\nextern YYSTYPE yyval;\n\n"
                "yyguard(n, yyvsp, yylsp)\nregister int n;\n"
                "register YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n{\n"
                "  yyerror = 0;\nyycost = 0;\n  yymsg = 0;\nswitch (n)\n    {",
                attrs_file_name);
        fprintf(action_output,
                "\n#include \"%s\"\nextern YYSTYPE yyval;\nextern int yychar;"
                "yyaction(n, yyvsp, yylsp)\nregister int n;\n"
                "register YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n{\n"
                "  switch (n)\n{",
                attrs_file_name);
    } else {
        fputs("\n  switch (yyn) {\n", action_output);
    }
}

void write_action_epilogue(const Grammar &grammar) {
    if (grammar.semantic_parser_flag) {
        fputs("\n    }\n}\n", guard_output);
        fputs("\n    }\n}\n", action_output);
    } else {
        fputs("\n}\n", action_output);
    }
}

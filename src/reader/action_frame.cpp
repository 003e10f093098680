// The fixed text around the rule actions: the prologue before the rules
// section and the epilogue after it, so that the case arms of the actions
// (and guards) written between the two make complete switch statements.
#include <cstdio>

#include "reader/action_copier.h"

void write_action_prologue(ReaderState &reader) {
    FILE *actions = reader.files.action_output;
    if (reader.grammar.semantic_parser_flag) {
        const char *attrs_file_name = reader.files.attrs_file_name.c_str();
        // The guard function of the .gdc file, which includes the .sth file.
        fprintf(reader.files.guard_output,
                "\n#include \"%s\"\nextern int yyerror;\nextern int yycost;\n"
                "extern char * yymsg;\nextern YYSTYPE yyval;\n\n"
                "yyguard(n, yyvsp, yylsp)\nregister int n;\n"
                "register YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n{\n"
                "  yyerror = 0;\nyycost = 0;\n  yymsg = 0;\nswitch (n)\n    {",
                attrs_file_name);
        fprintf(actions,
                "\n#include \"%s\"\nextern YYSTYPE yyval;\nextern int yychar;"
                "yyaction(n, yyvsp, yylsp)\nregister int n;\n"
                "register YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n{\n"
                "  switch (n)\n{",
                attrs_file_name);
    } else {
        fputs("\n  switch (yyn) {\n", actions);
    }
}

void write_action_epilogue(ReaderState &reader) {
    FILE *actions = reader.files.action_output;
    if (reader.grammar.semantic_parser_flag) {
        fputs("\n    }\n}\n", reader.files.guard_output);
        fputs("\n    }\n}\n", actions);
    } else {
        fputs("\n}\n", actions);
    }
}

// The fixed text around the rule actions: the prologue before the rules
// section and the epilogue after it, so that the case arms of the actions
// (and guards) written between the two make complete switch statements.
#include <cstdio>

#include "reader/action_copier.h"
#include "support/line_directive.h"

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

// After the last arm copied from the grammar, the text is murla's again:
// the action text is spliced into the parser file later, so its place is
// kept; the .gdc file gets its #line back to itself now.
void write_action_epilogue(ReaderState &reader) {
    FILE *actions = reader.files.action_output;
    if (reader.actions_end_in_grammar_text)
        reader.grammar.action_resume_points.push_back(ftell(actions));
    if (reader.grammar.semantic_parser_flag) {
        if (reader.guards_end_in_grammar_text)
            write_line_directive_back(reader.files.guard_output, reader.files.guard_file_name);
        fputs("\n    }\n}\n", reader.files.guard_output);
        fputs("\n    }\n}\n", actions);
    } else {
        fputs("\n}\n", actions);
    }
}

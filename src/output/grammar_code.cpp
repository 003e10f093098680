/*
 * Writes the C text taken from the grammar, together with the default definitions and switch
 * frames it needs to compile. In the declarations text, the grammar's first section comes before
 * the defaults, so that a YYLTYPE macro defined there wins over the default. The
 * semantic_parser_flag chooses between a switch inside the parser and separate yyaction and
 * yyguard functions, and decides whether the %union is guarded. The declarations_read and
 * rules_read flags stop the output where reading stopped, which leaves its last construct open on
 * purpose.
 */
#include "output/grammar_code.h"

#include "output/line_directives.h"

#include <algorithm>

namespace {

// The guard of the %union's typedef, which the -d header shares, so that a
// file may hold both, or the parser include the header.
const char *const kUnionGuard = "YYSTYPE_DECLARED";

// A %{ %} block after a #line to its first line; a %union as the typedef
// of YYSTYPE, in the parser file guarded as in the header (the .sth file is
// included twice, the second time to define the union under another name,
// so there it stays bare).
void write_declaration(OutputText &out, const DeclarationText &piece, const Grammar &grammar) {
    const char *file_name = grammar.source.file_name;
    if (piece.is_union) {
        // An incomplete union gets no guard, since its #endif could not be written sensibly after
        // text that breaks off.
        const bool guarded = piece.complete && !grammar.semantic_parser_flag;
        out.put('\n');
        // The #ifndef has to come before the #line; between the two it would shift the union's
        // text one line away from its place in the grammar.
        if (guarded) fprintf(out.stream(), "#ifndef %s\n", kUnionGuard);
        write_line_directive(out, piece.line, file_name);
        out.write("typedef union");
        out.write(piece.text);
        if (piece.complete) out.write(" YYSTYPE;\n");
        if (guarded) fprintf(out.stream(), "#define %s 1\n#endif\n", kUnionGuard);
    } else {
        write_line_directive(out, piece.line, file_name);
        out.write(piece.text);
    }
}

// The declarations of one section; true when there were any.
bool write_declarations_of(OutputText &out, const Grammar &grammar, bool between_rules) {
    bool written = false;
    for (const DeclarationText &piece : grammar.text.declarations) {
        if (piece.between_rules != between_rules) continue;
        write_declaration(out, piece, grammar);
        written = true;
    }
    return written;
}

void write_case_arms(OutputText &out, const std::vector<RuleCode> &codes,
                     const char *grammar_file_name) {
    for (const RuleCode &code : codes) write_case_arm(out, code, grammar_file_name);
    // Each arm starts with its own #line to the grammar, so the way back is needed only once,
    // after the last arm. With no arms there is no copied text to return from.
    if (!codes.empty()) write_line_directive_back(out);
}

}  // namespace

// The #ifndef sees macros only, which is why the struct is followed by a #define of YYLTYPE.
// YYDIRECT_DEFAULT_LTYPE sits inside the same guard, so it is defined only when this default
// struct is the type in use.
void write_default_location_type(FILE *out, bool direct) {
    fputs("\n#ifndef YYLTYPE\ntypedef\n  struct yyltype\n    {\n      int timestamp;\n\t   int "
          "first_line;\n\t  int first_column;\n      int last_line;\n\t    int last_column;\n\t "
          "   char *text;\n   }\n  yyltype;\n\n#define YYLTYPE yyltype\n",
          out);
    if (direct) fputs("#define YYDIRECT_DEFAULT_LTYPE 1\n", out);
    fputs("#endif\n\n", out);
}

void write_default_definitions(FILE *out, bool direct) {
    write_default_location_type(out, direct);
    fputs("#define\tYYACCEPT\treturn(0)\n", out);
    fputs("#define\tYYABORT\treturn(1)\n", out);
    fputs("#define\tYYERROR\treturn(1)\n", out);
}

// The guard tests for a macro and does not notice a typedef named YYSTYPE. Callers therefore leave
// this out when the grammar has a %union; otherwise the macro would turn later uses of YYSTYPE
// into int.
void write_default_value_type(FILE *out) {
    fputs("#ifndef YYSTYPE\n#define YYSTYPE int\n#endif\n", out);
}

void write_scanner_declarations(FILE *out, const Grammar &grammar) {
    const auto is_union = [](const DeclarationText &piece) { return piece.is_union; };
    const auto &pieces = grammar.text.declarations;
    const auto union_text = std::find_if(pieces.begin(), pieces.end(), is_union);
    putc('\n', out);
    // Either the union's typedef or the default is written, never both. The #define inside the
    // guard is what makes a second inclusion, or the parser's own guarded copy, skip the typedef.
    if (union_text != pieces.end())
        fprintf(out, "#ifndef %s\ntypedef union%s YYSTYPE;\n#define %s 1\n#endif\n", kUnionGuard,
                union_text->text.c_str(), kUnionGuard);
    else
        write_default_value_type(out);
    write_default_location_type(out);
    // A pure parser's values are its call's own; the semantic parser's are
    // always global.
    if (grammar.pure_parser_flag && !grammar.semantic_parser_flag) return;
    fputs("extern YYSTYPE yylval;\nextern YYLTYPE yylloc;\n", out);
}

// Goes through the declarations twice, first those before the rules and then those between them,
// with the default definitions in the middle. Each early return matches a point where reading of
// the grammar ended, and leaves out what would have followed.
void write_declarations_text(OutputText &out, const Grammar &grammar, bool direct) {
    const GrammarText &text = grammar.text;
    const bool copied = write_declarations_of(out, grammar, false);
    if (!text.declarations_read) return;
    if (copied) write_line_directive_back(out);
    write_default_definitions(out.stream(), direct);
    const bool copied_between_rules = write_declarations_of(out, grammar, true);
    if (!text.rules_read) return;
    // This waits until the rules are read, because a %union may still turn up between them.
    if (!grammar.union_declared_flag) write_default_value_type(out.stream());
    // The .sth file ends with the copied %union; the parser file goes on.
    if (copied_between_rules && !grammar.semantic_parser_flag) write_line_directive_back(out);
}

void write_case_arm(OutputText &out, const RuleCode &code, const char *grammar_file_name) {
    fprintf(out.stream(), "\ncase %d:\n", code.case_number);
    write_line_directive(out, code.line, grammar_file_name);
    out.put('{');
    out.write(code.text);
    // The semicolon ends a last statement that the action left without one; after a complete
    // statement it is just an empty statement. An incomplete arm stops at its text, without the
    // break and the brace.
    if (code.complete) out.write(";\n    break;}");
}

// Leaves two braces open, the function's and the switch's, which write_action_switch closes after
// the arms. The parameters are declared in the old K&R style, after the parameter list.
void write_action_function_head(FILE *out, const std::string &attrs_file_name) {
    fprintf(out,
            "\n#include \"%s\"\nextern YYSTYPE yyval;\nextern int yychar;"
            "yyaction(n, yyvsp, yylsp)\nregister int n;\n"
            "register YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n{\n"
            "  switch (n)\n{",
            attrs_file_name.c_str());
}

// The generated function clears yyerror, yycost and yymsg on entry, so a guard that sets none of
// them leaves no result of an earlier call behind. As in the action function, two braces stay open
// for the caller to close.
void write_guard_function_head(FILE *out, const std::string &attrs_file_name) {
    fprintf(out,
            "\n#include \"%s\"\nextern int yyerror;\nextern int yycost;\n"
            "extern char * yymsg;\nextern YYSTYPE yyval;\n\n"
            "yyguard(n, yyvsp, yylsp)\nregister int n;\n"
            "register YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n{\n"
            "  yyerror = 0;\nyycost = 0;\n  yymsg = 0;\nswitch (n)\n    {",
            attrs_file_name.c_str());
}

void write_action_switch(OutputText &out, const Grammar &grammar,
                         const std::string &attrs_file_name) {
    if (grammar.semantic_parser_flag)
        write_action_function_head(out.stream(), attrs_file_name);
    else
        out.write("\n  switch (yyn) {\n");
    write_case_arms(out, grammar.text.actions, grammar.source.file_name);
    // Semantic mode closes the switch and the function around it; otherwise only the switch was
    // opened here.
    out.write(grammar.semantic_parser_flag ? "\n    }\n}\n" : "\n}\n");
}

void write_guard_function(OutputText &out, const Grammar &grammar,
                          const std::string &attrs_file_name) {
    if (!grammar.text.declarations_read) return;
    write_guard_function_head(out.stream(), attrs_file_name);
    // When the rules were cut short, the arms are written one by one, without the #line back and
    // the closing braces that write_case_arms and the line after it would add.
    if (!grammar.text.rules_read) {
        for (const RuleCode &guard : grammar.text.guards)
            write_case_arm(out, guard, grammar.source.file_name);
        return;
    }
    write_case_arms(out, grammar.text.guards, grammar.source.file_name);
    out.write("\n    }\n}\n");
}

void write_trailing_code(OutputText &out, const Grammar &grammar) {
    const CopiedText &trailing = grammar.text.trailing_code;
    // No #line back follows, so lines after this text would still be counted as the grammar's.
    write_line_directive(out, trailing.line, grammar.source.file_name);
    out.write(trailing.text);
}

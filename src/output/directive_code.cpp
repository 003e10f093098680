/*
 * Copies the C code of the grammar's directives into generated files, with #line directives around
 * each copy so that compiler messages about it point at the grammar. Destructor and initial-action
 * code is held as parts cut where the value is named; the value's C expression is put back between
 * them, and the result is written as a braced block. %code blocks are copied whole, chosen by
 * their place. Without the directive concerned, nothing is written.
 */
#include "output/directive_code.h"

#include <string>

#include "output/c_string.h"
#include "output/line_directives.h"
#include "output/parser_interface.h"

namespace {

// Code in braces after a #line to its first line, then a #line back.
void write_copied_block(OutputText &out, count_t line, const std::string &text,
                        const char *file_name) {
    write_line_directive(out, line, file_name);
    // The brace shares the line that the #line names, so the first line of the copied text keeps
    // its number from the grammar.
    out.put('{');
    out.write(text);
    out.write("}\n");
    write_line_directive_back(out);
}

// The code's parts with `value` between them.
std::string joined(const ValueCode &code, const std::string &value) {
    std::string text;
    for (size_t i = 0; i < code.parts.size(); ++i) {
        // One value goes between each two neighbours, so n parts take n - 1 values: "free(" and
        // ");" with the value "(*yyvaluep).str" give "free((*yyvaluep).str);". A single part comes
        // back unchanged.
        if (i > 0) text += value;
        text += code.parts[i];
    }
    return text;
}

void write_destructor_case(OutputText &out, const Grammar &grammar, const SymbolDestructor &served) {
    const ValueCode &code = grammar.text.directives.destructors[served.code];
    const std::string name = c_string_body(grammar.symbol_names[served.symbol], CStringEscapes::printable);
    // The doubled percent signs leave "%s (%s)" in the generated call, which receives the symbol's
    // name as an argument; a '%' in the name is therefore never read as a format there.
    fprintf(out.stream(),
            "    case %d:\n#if YYDEBUG\n      if (yydebug)\n"
            "\tfprintf(stderr, \"Destroying %%s (%%s)\\n\", \"%s\", yywhy);\n#endif\n",
            served.symbol, name.c_str());
    // The parentheses are needed because '.' binds tighter than '*' in C.
    const std::string value = served.tag.empty() ? "(*yyvaluep)" : "(*yyvaluep)." + served.tag;
    write_copied_block(out, code.line, joined(code, value), grammar.source.file_name);
    out.write("      break;\n");
}

}  // namespace

bool has_destructors(const Grammar &grammar) {
    return !grammar.text.directives.symbol_destructors.empty();
}

void write_code_blocks(OutputText &out, const Grammar &grammar, CodePlace place) {
    bool written = false;
    for (const CodeBlock &block : grammar.text.directives.code_blocks) {
        if (block.place != place) continue;
        write_line_directive(out, block.line, grammar.source.file_name);
        out.write(block.text);
        out.put('\n');
        written = true;
    }
    // Each block sets its own #line, so one directive back after the last block is enough.
    if (written) write_line_directive_back(out);
}

void write_header_code_requires(OutputText &out, const Grammar &grammar) {
    write_code_blocks(out, grammar, CodePlace::requires_);
}

void write_header_code_provides(OutputText &out, const Grammar &grammar) {
    write_code_blocks(out, grammar, CodePlace::provides);
}

void write_destructor_function(OutputText &out, const Grammar &grammar) {
    if (!has_destructors(grammar)) return;
    out.write("\n/* Runs the %destructor code of a symbol that the parser throws away,\n"
              "   with its value and location; yywhy says why, for the trace.  */\n"
              "static void\nyydestruct(const char *yywhy, int yysymbol, YYSTYPE *yyvaluep, "
              "YYLTYPE *yylocationp");
    out.write(parse_parameters_after(grammar));
    out.write(")\n{\n  (void) yywhy;\n  (void) yyvaluep;\n  (void) yylocationp;\n");
    // The casts to void, here as for the fixed parameters above, keep a C compiler from warning
    // about parameters that no destructor code uses.
    for (const ParameterText &parameter : grammar.text.directives.parse_params)
        fprintf(out.stream(), "  (void) %s;\n", parameter.name.c_str());
    out.write("  switch (yysymbol)\n    {\n");
    for (const SymbolDestructor &served : grammar.text.directives.symbol_destructors)
        write_destructor_case(out, grammar, served);
    out.write("    default:\n      break;\n    }\n}\n");
}

void write_initial_action(OutputText &out, const Grammar &grammar) {
    const DirectiveText &directives = grammar.text.directives;
    if (!directives.has_initial_action) return;
    write_copied_block(out, directives.initial_action.line, joined(directives.initial_action, "yylval"),
                       grammar.source.file_name);
}

/*
 * Writes #line directives into generated text, escaping file names, and counts the output's lines
 * to find the number for the way back.
 */
#include "output/line_directives.h"

#include "output/c_string.h"

void write_line_directive(OutputText &out, long line, const char *file_name) {
    if (!out.line_directives()) return;
    std::fprintf(out.stream(), "#line %ld \"%s\"\n", line,
                 c_string_body(file_name ? file_name : "", CStringEscapes::minimal).c_str());
}

void write_line_directive_back(OutputText &out) {
    if (!out.line_directives()) return;
    OutputText::Lines lines = out.lines();
    if (!lines.ends_in_line_end) {
        out.put('\n');
        ++lines.line_ends;
    }
    // The directive is line line_ends + 1 of the file.
    write_line_directive(out, lines.line_ends + 2, out.file_name().c_str());
}

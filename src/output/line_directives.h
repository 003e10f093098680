// #line directives: to a line of the grammar file, before text copied from
// it, and back to the generated file itself, where murla's own text
// follows such a copy.
#pragma once

#include <cstdio>

#include "support/output_text.h"

// "#line <line> \"<file_name>\"\n", the name written as a C string: a
// backslash, a double quote and a line end in it are escaped, so that the
// C compiler reads back exactly this name.  A null name counts as empty.
// Nothing when `out` takes no #line directives (-l).
void write_line_directive(OutputText &out, long line, const char *file_name);

// A #line naming the line after it in `out`, the file out.file_name().
// When `out` does not end with a line end, one comes first.  Nothing when
// `out` takes no #line directives.
void write_line_directive_back(OutputText &out);

// #line directives: to a line of the grammar file, before text copied from
// it, and back to the generated file itself, where murla's own text
// follows such a copy.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// "#line <line> \"<file_name>\"\n", the name written as a C string: a
// backslash, a double quote and a line end in it are escaped, so that the
// C compiler reads back exactly this name.
void write_line_directive(FILE *out, long line, const char *file_name);

// A #line naming the line after it in `out`, the file `file_name`.  `out`
// is open for reading too and stands at its end; it is read back from its
// start to count the lines written so far.  When `out` does not end with
// a line end, one comes first.
void write_line_directive_back(FILE *out, const std::string &file_name);

// Copies all of `from` onto the end of `to`, with a #line back to `to`
// (the file `file_name`) at each offset of `from` in `resume_points`
// (ascending): there murla's own text follows copied grammar text.
void copy_with_line_directives(FILE *from, FILE *to, const std::vector<long> &resume_points,
                               const std::string &file_name);

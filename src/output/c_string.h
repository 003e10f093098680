// The body of a C string literal that the C compiler reads back as the
// given bytes.
#pragma once

#include <string>
#include <string_view>

// Which bytes besides the backslash, the double quote and the line end get
// an escape: none (the file names of #line directives keep every other byte
// as it is), or also the tab and backspace (\t, \b) and every other byte
// below 32 or from 127 up (three octal digits), as the symbol names of the
// parser's name table have them.
enum class CStringEscapes { minimal, printable };

std::string c_string_body(std::string_view text, CStringEscapes escapes);

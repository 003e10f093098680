// The text a semantic parser's declarations file opens with when the
// grammar defines none of it: the location type and the three action
// macros, then the default value type.
#pragma once

#include <string>

namespace test_support {

inline const std::string default_definitions =
    "\n#ifndef YYLTYPE\ntypedef\n  struct yyltype\n    {\n      int timestamp;\n\t   int first_line;\n"
    "\t  int first_column;\n      int last_line;\n\t    int last_column;\n\t    char *text;\n   }\n"
    "  yyltype;\n\n#define YYLTYPE yyltype\n#endif\n\n"
    "#define\tYYACCEPT\treturn(0)\n#define\tYYABORT\treturn(1)\n#define\tYYERROR\treturn(1)\n";
inline const std::string default_value_type = "#ifndef YYSTYPE\n#define YYSTYPE int\n#endif\n";

}  // namespace test_support

/*
 * Writes preprocessor macros that rename the parser's yy names, so they take effect only on text
 * that comes after them.
 */
#include "output/symbol_prefix.h"

namespace {

// Each entry is what follows "yy": with the prefix "calc_", "lex" makes yylex stand for calc_lex.
const char *const kParserNames[] = {"parse", "lex", "error", "lval", "char", "nerrs", "debug", "lloc"};
const char *const kSemanticNames[] = {"val", "cost", "msg", "guard", "report"};

}  // namespace

void write_symbol_prefix_defines(FILE *out, const std::string &prefix, bool semantic) {
    if (prefix == "yy") return;
    fprintf(out, "\n/* The parser's external names start with %s in place of yy.  */\n",
            prefix.c_str());
    for (const char *name : kParserNames) fprintf(out, "#define\tyy%s\t%s%s\n", name, prefix.c_str(), name);
    if (semantic)
        for (const char *name : kSemanticNames)
            fprintf(out, "#define\tyy%s\t%s%s\n", name, prefix.c_str(), name);
}

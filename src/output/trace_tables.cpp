#include "output/trace_tables.h"

#include <string>

#include "output/c_string.h"
#include "output/table_text.h"

namespace {

// C89 compilers need to take string literals of 509 characters only: a
// longer rule text is cut, and ends with " ..." to show it.
constexpr size_t kLongestText = 500;
const std::string kCutMark = " ...";

std::string symbol_name(const Grammar &grammar, count_t symbol) {
    return entry_or(grammar.symbol_names, static_cast<int>(symbol), std::string("?"));
}

// "lhs: rhs1 rhs2 ..." for rule r, "lhs: (empty)" for an empty rule.
std::string rule_text(const Grammar &grammar, int r) {
    std::string text = symbol_name(grammar, entry_or(grammar.rule_lhs, r, 0)) + ":";
    int item = entry_or(grammar.rule_rhs_start, r, 0);
    if (entry_or(grammar.rule_items, item, -1) < 0) return text + " (empty)";
    for (count_t symbol; (symbol = entry_or(grammar.rule_items, item, -1)) >= 0; ++item) {
        text += ' ';
        text += symbol_name(grammar, symbol);
    }
    if (text.size() > kLongestText)
        text = text.substr(0, kLongestText - kCutMark.size()) + kCutMark;
    return text;
}

}  // namespace

void write_trace_tables(FILE *out, const Grammar &grammar) {
    fputs("\n#if defined YYDEBUG && YYDEBUG\n"
          "/* The rules as text, for the trace.  */\n"
          "static const char *const yyrule_text[] = {\n0",
          out);
    for (int r = 1; r <= grammar.rule_count; ++r) {
        const std::string body = c_string_body(rule_text(grammar, r), CStringEscapes::printable);
        fprintf(out, ",\n\"%s\"", body.c_str());
    }
    fputs("\n};\n#endif\n", out);
}

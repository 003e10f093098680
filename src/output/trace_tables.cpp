#include "output/trace_tables.h"

#include <string>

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
    for (count_t symbol; (symbol = entry_or(grammar.rule_items, item, -1)) >= 0; ++item)
        text += " " + symbol_name(grammar, symbol);
    if (text.size() > kLongestText)
        text = text.substr(0, kLongestText - kCutMark.size()) + kCutMark;
    return text;
}

// `text` as a C string literal.  Every byte outside printable ASCII is an
// octal escape of three digits, so no digit after it joins the escape; a
// '?' is escaped so that no two of them start a trigraph.
std::string c_literal(const std::string &text) {
    std::string literal = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\' || c == '?') {
            literal += '\\';
            literal += static_cast<char>(c);
        } else if (c < 32 || c >= 127) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            literal += escape;
        } else {
            literal += static_cast<char>(c);
        }
    }
    return literal + "\"";
}

}  // namespace

void write_trace_tables(FILE *out, const Grammar &grammar) {
    fputs("\n#if defined YYDEBUG && YYDEBUG\n"
          "/* The rules as text, for the trace.  */\n"
          "static const char *const yyrule_text[] = {\n0",
          out);
    for (int r = 1; r <= grammar.rule_count; ++r) fprintf(out, ",\n%s", c_literal(rule_text(grammar, r)).c_str());
    fputs("\n};\n#endif\n", out);
}

#include "output/yyerror_declaration.h"

#include <cctype>
#include <vector>

#include "output/parser_interface.h"

namespace {

constexpr std::string_view kName = "yyerror";

bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)); }

// The positions at which `code` has the identifier yyerror.
std::vector<size_t> name_positions(std::string_view code) {
    std::vector<size_t> found;
    for (size_t at = code.find(kName); at != std::string_view::npos; at = code.find(kName, at + 1)) {
        const size_t end = at + kName.size();
        if ((at == 0 || !is_name_char(code[at - 1])) && (end == code.size() || !is_name_char(code[end])))
            found.push_back(at);
    }
    return found;
}

size_t skip_blanks(std::string_view code, size_t at) {
    while (at < code.size() && is_blank(code[at])) ++at;
    return at;
}

// The position just past the ')' that closes the '(' at `open`, or npos.
size_t past_closing_paren(std::string_view code, size_t open) {
    int depth = 0;
    for (size_t at = open; at < code.size(); ++at) {
        if (code[at] == '(') ++depth;
        if (code[at] == ')' && --depth == 0) return at + 1;
    }
    return std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// Whether a line ends what stands before a definition: a declaration,
// a block, a comment or a preprocessor line, or nothing at all.
bool ends_before_definition(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() == '#' || line.find("//") != std::string_view::npos) return true;
    const char last = line.back();
    return last == ';' || last == '}' || last == '{' || line.ends_with("*/");
}

// Where the head of the definition whose name is at `name` starts: after
// whatever ends the text before it on its line, or at the start of the
// earliest line above it that goes with it ("static int\nyyerror(...)").
size_t head_start(std::string_view code, size_t name) {
    size_t start = code.rfind('\n', name);
    start = start == std::string_view::npos ? 0 : start + 1;
    const size_t cut = code.substr(start, name - start).find_last_of(";{}/");
    if (cut != std::string_view::npos) return start + cut + 1;
    while (start > 0) {
        const size_t end = start - 1;  // the line end before `start`
        const size_t above = end == 0 ? std::string_view::npos : code.rfind('\n', end - 1);
        const size_t line_start = above == std::string_view::npos ? 0 : above + 1;
        if (ends_before_definition(code.substr(line_start, end - line_start))) break;
        start = line_start;
    }
    return start;
}

// An old-style definition declares its parameters between the list and
// the body: declarations ending in ';', without a parenthesis or a brace.
bool old_style_parameters(std::string_view between) {
    between = trimmed(between);
    return !between.empty() && is_name_char(between.front()) && between.back() == ';' &&
           between.find_first_of("(){}") == std::string_view::npos;
}

std::string single_blanks(std::string_view text) {
    std::string out;
    for (char c : trimmed(text)) {
        if (is_blank(c)) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

bool mentions_yyerror(const Grammar &grammar) {
    for (const DeclarationText &piece : grammar.text.declarations)
        if (!name_positions(piece.text).empty()) return true;
    return false;
}

}  // namespace

std::optional<std::string> yyerror_declaration_from(std::string_view code) {
    for (const size_t name : name_positions(code)) {
        const size_t open = skip_blanks(code, name + kName.size());
        if (open >= code.size() || code[open] != '(') continue;
        const size_t close = past_closing_paren(code, open);
        if (close == std::string_view::npos) continue;
        const size_t body = code.find('{', close);
        if (body == std::string_view::npos) continue;
        const std::string_view between = code.substr(close, body - close);
        const size_t start = head_start(code, name);
        const std::string head = single_blanks(code.substr(start, name - start));
        if (trimmed(between).empty())
            return (head.empty() ? "" : head + " ") + std::string(kName) +
                   single_blanks(code.substr(open, close - open)) + ";";
        // An old-style definition without a result type returns int.
        if (old_style_parameters(between))
            return (head.empty() ? "int" : head) + " " + std::string(kName) + "();";
    }
    return std::nullopt;
}

std::string default_yyerror_parameters(const Grammar &grammar) {
    return error_parameters_before(grammar) + "const char *";
}

void write_yyerror_declaration(FILE *out, const Grammar &grammar) {
    if (grammar.semantic_parser_flag || mentions_yyerror(grammar)) return;
    if (const auto declaration = yyerror_declaration_from(grammar.text.trailing_code.text)) {
        fprintf(out, "\n/* The trailing code's yyerror, which the driver calls.  */\n%s\n",
                declaration->c_str());
        return;
    }
    fprintf(out,
            "\n/* The driver calls yyerror, which the grammar does not declare.  */\n"
            "#if defined __cplusplus || (defined __STDC_VERSION__ && __STDC_VERSION__ >= 199901L)\n"
            "void yyerror(%s);\n#endif\n",
            default_yyerror_parameters(grammar).c_str());
}

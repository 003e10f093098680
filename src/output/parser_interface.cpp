/*
 * Joins the grammar's parse and lex parameters into text that generated C can take as it stands.
 * Each public function picks one of the two lists, joins either the declarations or the bare
 * names, and settles what an empty list becomes. A list that stands alone as parameters turns into
 * "void", while one set beside other text stays empty, without a comma.
 */
#include "output/parser_interface.h"

#include <vector>

namespace {

// The names of the parameters, joined by ", ".
std::string names(const std::vector<ParameterText> &parameters) {
    std::string list;
    for (const ParameterText &parameter : parameters) {
        if (!list.empty()) list += ", ";
        list += parameter.name;
    }
    return list;
}

std::string trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(" \t\n\r\f");
    if (first == std::string::npos) return {};
    // The length counts both ends: " int n " has its first kept character at 1 and its last at 5,
    // so 5 characters remain.
    return text.substr(first, text.find_last_not_of(" \t\n\r\f") - first + 1);
}

// The declarations as they are written between the braces, less the
// white space around them.
std::string declarations(const std::vector<ParameterText> &parameters) {
    std::string list;
    for (const ParameterText &parameter : parameters) {
        // The test looks at the text so far, not the position, so a leading entry that trims to
        // nothing brings no comma.
        if (!list.empty()) list += ", ";
        list += trimmed(parameter.text);
    }
    return list;
}

std::string with_prefix(const std::string &list, const char *prefix) {
    // An empty list gets no separator, which would otherwise leave a stray comma beside the fixed
    // parameters.
    return list.empty() ? list : prefix + list;
}

std::string with_suffix(const std::string &list, const char *suffix) {
    return list.empty() ? list : list + suffix;
}

const std::vector<ParameterText> &parse_params(const Grammar &grammar) {
    return grammar.text.directives.parse_params;
}
const std::vector<ParameterText> &lex_params(const Grammar &grammar) {
    return grammar.text.directives.lex_params;
}

}  // namespace

std::string parse_parameters(const Grammar &grammar) {
    const std::string list = declarations(parse_params(grammar));
    return list.empty() ? "void" : list;
}

std::string parse_parameters_after(const Grammar &grammar) {
    return with_prefix(declarations(parse_params(grammar)), ", ");
}

std::string parse_arguments_after(const Grammar &grammar) {
    return with_prefix(names(parse_params(grammar)), ", ");
}

std::string error_parameters_before(const Grammar &grammar) {
    return with_suffix(declarations(parse_params(grammar)), ", ");
}

std::string error_arguments_before(const Grammar &grammar) {
    return with_suffix(names(parse_params(grammar)), ", ");
}

std::string lex_parameters(const Grammar &grammar) {
    const std::string list = declarations(lex_params(grammar));
    return list.empty() ? "void" : list;
}

std::string lex_parameters_after(const Grammar &grammar) {
    return with_prefix(declarations(lex_params(grammar)), ", ");
}

// Stays empty without parameters, since "void" is no argument in a call.
std::string lex_arguments(const Grammar &grammar) { return names(lex_params(grammar)); }

std::string lex_arguments_after(const Grammar &grammar) {
    return with_prefix(lex_arguments(grammar), ", ");
}

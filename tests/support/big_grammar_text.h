// Grammar text past the 16-bit counts, for the tests that run murla on it.
#pragma once

#include <string>

namespace test_support {

// An item is T_i n_i n_i, and n_i is T_i again: n tokens and as many
// nonterminals n_i, 6n items and about 4n states.  For n = 16400 the state
// after T_i n_i is numbered above 32767 for the later i.  Each line holds
// the two rules of one i, so the file stays below 32768 lines for such n.
// `prologue` comes first (a %{ %} block, or nothing).
inline std::string many_states_grammar(const std::string &prologue, int n) {
    std::string grammar = prologue + "%token";
    for (int i = 0; i < n; ++i) grammar += " T" + std::to_string(i);
    grammar += "\n%token NUM\n%%\nitems : items item | item ;\n";
    for (int i = 0; i < n; ++i) {
        const std::string t = "T" + std::to_string(i), nt = "n" + std::to_string(i);
        grammar += "item : " + t + " " + nt + " " + nt + " ; " + nt + " : " + t + " ;\n";
    }
    return grammar;
}

}  // namespace test_support

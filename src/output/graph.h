// The -g output: the automaton as a Graphviz graph.  Each state is a box
// with its number, its kernel items and its reductions; each shift and
// goto an edge labelled with its symbol.  Conflicts that precedence left
// are drawn in red, and those it settled are marked in their state.
#pragma once

#include <cstdio>
#include <string>

#include "automaton/lalr.h"
#include "conflicts/resolution.h"
#include "reader/grammar.h"

// `text` as the inside of a quoted DOT string: backslashes and double
// quotes escaped, and "&" written as "&amp;" (Graphviz reads character
// entities in every label).
std::string dot_escaped(const std::string &text);

// Writes the whole graph, "digraph automaton { ... }", to `out`.
void write_graph(const Grammar &grammar, const LalrTables &tables,
                 const ResolvedActions &actions, FILE *out);

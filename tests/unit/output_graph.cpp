// The -g graph in-process: its nodes and edges read back from the text and
// held against the resolved-actions record, and its escaping.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "output/graph.h"
#include "support/listing_text.h"
#include "support/resolved_grammar.h"

using test_support::GrammarDescription;
using test_support::ResolvedGrammar;

namespace {

// A label read back: the escapes undone, each "\l" a line end.
std::string unescaped(const std::string &label) {
    // The scan is a single left-to-right pass, so a character produced by one escape is not looked
    // at again: an escaped backslash followed by the letter l gives those two characters, not a
    // line end.
    std::string text;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '\\' && i + 1 < label.size()) {
            ++i;
            text += label[i] == 'l' ? '\n' : label[i];
        } else if (label.compare(i, 5, "&amp;") == 0) {
            text += '&';
            // Skips four of the five characters and leaves the fifth to the loop's own step. The
            // text "&amp;lt;" therefore reads back as "&lt;" and is not undone a second time.
            i += 4;
        } else {
            text += label[i];
        }
    }
    return text;
}

// The label is held unescaped, with a newline after each of its lines, so the tests can search it
// for plain text. The red flag is set when the colour attributes were present on the node's line.
struct Node {
    int state;
    std::string label;
    bool red;
};

// From, to, symbol, how drawn ("" plain, "dashed" a goto, "red" a conflict).
using Edge = std::tuple<int, int, std::string, std::string>;

// Nodes keep the order of the text, while edges go into a set for comparison. A set hides repeated
// edges, so edge_lines counts the lines as read, and the two numbers differ if an edge was written
// twice.
struct ReadGraph {
    std::vector<Node> nodes;
    std::set<Edge> edges;
    size_t edge_lines = 0;
};

// Reads the graph line by line; a line of any other form fails the test.
ReadGraph read_graph(const std::string &text) {
    // The label group takes a backslash together with the character after it, so an escaped quote
    // does not end the label. The third group matches only for a coloured node.
    static const std::regex node(R"re(    s(\d+) \[label="((?:[^"\\]|\\.)*)"(, color=red, fontcolor=red)?\];)re");
    static const std::regex edge(
        R"re(    s(\d+) -> s(\d+) \[label="((?:[^"\\]|\\.)*)"(, style=dashed|, color=red, fontcolor=red)?\];)re");
    ReadGraph graph;
    std::vector<std::string> lines;
    // The last newline ends the closing line and does not start an empty one, which is why the
    // last element can be compared with the brace.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "digraph automaton {");
    EXPECT_EQ(lines[1], "    node [shape=box];");
    EXPECT_EQ(lines.back(), "}");
    // The two opening lines and the closing brace were checked above; what lies between must be
    // nodes or edges.
    for (size_t i = 2; i + 1 < lines.size(); ++i) {
        std::smatch m;
        if (std::regex_match(lines[i], m, node)) {
            graph.nodes.push_back({std::stoi(m[1]), unescaped(m[2]), m[3].matched});
        } else if (std::regex_match(lines[i], m, edge)) {
            // The pattern admits just two attribute texts, so a matched group without "dashed" is
            // the red one.
            const std::string drawn = !m[4].matched ? "" : m[4].str().find("dashed") != std::string::npos ? "dashed" : "red";
            graph.edges.insert({std::stoi(m[1]), std::stoi(m[2]), unescaped(m[3]), drawn});
            ++graph.edge_lines;
        } else {
            ADD_FAILURE() << "not a node or an edge: " << lines[i];
        }
    }
    return graph;
}

// The text has to be read back before the stream is closed, because a temporary file is removed on
// closing.
std::string graph_of(const ResolvedGrammar &run) {
    FILE *stream = std::tmpfile();
    write_graph(run.grammar, run.tables, run.actions, stream);
    std::string text = test_support::read_back(stream);
    std::fclose(stream);
    return text;
}

// The edges the record and the automaton call for: every token shift the
// parser keeps (red where a conflict remains on its token) and every goto.
std::set<Edge> expected_edges(const ResolvedGrammar &run) {
    std::set<Edge> edges;
    const ResolvedActions &actions = run.actions;
    for (int s = 0; s < actions.state_count(); ++s) {
        for (const TokenAction &action : actions.actions(s)) {
            // Reductions and errors on a token draw no edge.
            if (!action.is_shift()) continue;
            bool conflicted = false;
            // Both state and token must agree: a conflict on another token of the same state
            // leaves this edge plain.
            for (const Conflict &conflict : actions.conflicts)
                conflicted |= conflict.state == s && conflict.token == action.token;
            edges.insert({s, action.target(), run.grammar.symbol_names[action.token],
                          conflicted ? "red" : ""});
        }
        // A goto is labelled with the symbol its target state is entered on, so the list of
        // targets is enough to name the edges.
        for (count_t target : state_gotos(run.grammar, run.tables, s))
            edges.insert({s, target, run.grammar.symbol_names[run.tables.state_symbol[target]], "dashed"});
    }
    return edges;
}

// The item lines ("x  ->  ..."), which must come right after the first.
size_t items_in(const std::string &label) {
    size_t items = 0;
    // Steps over the first line, the one with the state number.
    size_t start = label.find('\n') + 1;
    for (size_t end; (end = label.find('\n', start)) != std::string::npos; start = end + 1) {
        if (label.substr(start, end - start).find("  ->  ") == std::string::npos) break;
        ++items;
    }
    // After the loop, start is at the first line that is no item, or past the last newline. An
    // arrow from there on would mean that the item lines are not contiguous.
    EXPECT_EQ(label.find("  ->  ", start), std::string::npos) << label;
    return items;
}

}  // namespace

// Expected values are computed from the resolved record, not spelled out, so this test does not
// depend on how the states are numbered.
TEST(Graph, NodesAndEdgesFollowTheRecord) {
    const std::vector<GrammarDescription> grammars = {
        // The dangling else: a conflict left on ELSE.
        {{"IF", "THEN", "ELSE", "E", "OTHER"},
         {"stmt : IF e THEN stmt", "stmt : IF e THEN stmt ELSE stmt", "stmt : OTHER", "e : E"},
         {}},
        // Precedence settles every conflict; '*' is shifted in some states.
        {{"N", "'+'", "'*'"},
         {"e : e '+' e", "e : e '*' e", "e : N"},
         {{Assoc::left, {"'+'"}}, {Assoc::left, {"'*'"}}}},
        // Reduce/reduce on X, with symbols that need escaping.
        {{"X", "'\"'", "'\\\\'", "'{'", "'|'", "'<'", "'&'"},
         {"s : a X", "s : b X", "s : '\"' '\\\\' '{' '|' '<' '&'", "a : '\"'", "b : '\"'"},
         {}},
    };
    for (const GrammarDescription &description : grammars) {
        SCOPED_TRACE(description.rules.front());
        const ResolvedGrammar run(description);
        const std::string text = graph_of(run);
        const ReadGraph graph = read_graph(text);
        const ResolvedActions &actions = run.actions;

        // Fatal on mismatch, since the loop below indexes the nodes by state number.
        ASSERT_EQ(graph.nodes.size(), static_cast<size_t>(actions.state_count()));
        for (int s = 0; s < actions.state_count(); ++s) {
            const Node &node = graph.nodes[s];
            EXPECT_EQ(node.state, s);
            // Searching backwards from position 0 tests for a prefix. The newline in it keeps
            // "state 1" from matching "state 10".
            EXPECT_EQ(node.label.rfind("state " + std::to_string(s) + "\n", 0), 0u) << node.label;
            bool conflicted = false;
            for (const Conflict &conflict : actions.conflicts) conflicted |= conflict.state == s;
            EXPECT_EQ(node.red, conflicted) << node.label;
            // One line for each kernel item, right after the number.
            const StateCore *core = run.tables.state_cores[s];
            // A state may have no core record; it then counts as having no kernel items, and no
            // item line is expected.
            const size_t kernel = core ? core->kernel.size() : 0;
            EXPECT_EQ(items_in(node.label), kernel) << node.label;
            // Rule 0 stands for no default, and such a state is not checked for a $default line.
            if (const count_t rule = actions.default_rule[s]) {
                const std::string line = "$default  reduce " + std::to_string(rule) + " (" +
                                         run.grammar.symbol_names[run.grammar.rule_lhs[rule]] + ")\n";
                EXPECT_NE(node.label.find(line), std::string::npos) << node.label;
            }
            for (const Conflict &conflict : actions.conflicts) {
                if (conflict.state != s) continue;
                const std::string line = "conflict on " + run.grammar.symbol_names[conflict.token] + ":";
                EXPECT_NE(node.label.find(line), std::string::npos) << node.label;
            }
            for (const SettledConflict &settled : actions.settled) {
                if (settled.state != s) continue;
                const std::string token = " " + run.grammar.symbol_names[settled.token];
                // The token is looked for only after the precedence heading, since its name may
                // also occur in the item lines above. The space before it keeps it from matching
                // the tail of a longer name.
                const size_t at = node.label.find("by precedence: ");
                ASSERT_NE(at, std::string::npos) << node.label;
                EXPECT_NE(node.label.find(token, at), std::string::npos) << node.label;
            }
        }
        EXPECT_EQ(graph.edges, expected_edges(run));
        // Catches a repeated edge, which the set comparison above cannot see.
        EXPECT_EQ(graph.edge_lines, graph.edges.size());
    }
}

// A reduce/reduce conflict after '"', red; the gotos of state 0 in the
// order of its shift record, as the listing has them: the whole text.
TEST(Graph, SmallGrammarInFull) {
    // Rules 3 and 4 have the same right side, and X can follow both a and b, so state 1 has two
    // reductions on X. The lower rule, 3, is its default. States 0 and 6 to 8 show only their
    // number.
    const ResolvedGrammar run(GrammarDescription{{"X", "'\"'"}, {"s : a X", "s : b X", "a : '\"'", "b : '\"'"}, {}});
    EXPECT_EQ(graph_of(run),
              "digraph automaton {\n"
              "    node [shape=box];\n"
              "    s0 [label=\"state 0\\l\"];\n"
              "    s1 [label=\"state 1\\la  ->  '\\\"' .   (3)\\lb  ->  '\\\"' .   (4)\\l"
              "$default  reduce 3 (a)\\lconflict on X: reduce 3 (a), reduce 4 (b)\\l\", "
              "color=red, fontcolor=red];\n"
              "    s2 [label=\"state 2\\ls  ->  a . X   (1)\\l\"];\n"
              "    s3 [label=\"state 3\\ls  ->  b . X   (2)\\l\"];\n"
              "    s4 [label=\"state 4\\ls  ->  a X .   (1)\\l$default  reduce 1 (s)\\l\"];\n"
              "    s5 [label=\"state 5\\ls  ->  b X .   (2)\\l$default  reduce 2 (s)\\l\"];\n"
              "    s6 [label=\"state 6\\l\"];\n"
              "    s7 [label=\"state 7\\l\"];\n"
              "    s8 [label=\"state 8\\l\"];\n"
              "    s0 -> s1 [label=\"'\\\"'\"];\n"
              "    s0 -> s2 [label=\"a\", style=dashed];\n"
              "    s0 -> s6 [label=\"s\", style=dashed];\n"
              "    s0 -> s3 [label=\"b\", style=dashed];\n"
              "    s2 -> s4 [label=\"X\"];\n"
              "    s3 -> s5 [label=\"X\"];\n"
              "    s6 -> s7 [label=\"$\"];\n"
              "    s7 -> s8 [label=\"$\"];\n"
              "}\n");
}

// Graphviz replaces entities in labels, so a bare ampersand would let the token '&lt;' be drawn as
// '<'. Each backslash is doubled: the token holding two of them comes out with four.
TEST(Graph, EscapesWhatDotStringsAndLabelsRead) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"expr", "expr"},
        {"'\"'", "'\\\"'"},
        {"'\\\\'", "'\\\\\\\\'"},
        {"'&'", "'&amp;'"},
        {"'&lt;'", "'&amp;lt;'"},
        // Plain in a quoted label of a box.
        {"'<' '>' '{' '}' '|'", "'<' '>' '{' '}' '|'"},
    };
    for (const auto &[text, escaped] : cases) EXPECT_EQ(dot_escaped(text), escaped) << text;
}

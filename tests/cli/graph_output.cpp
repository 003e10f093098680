// -g end to end: the name of the .dot file under each naming option, and
// the graph of the examples and of conflict grammars read by Graphviz.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/cli_run.h"

using test_support::run_murla;
using test_support::run_program;
using test_support::TempDir;

namespace {

using Names = std::vector<std::string>;

const char *const grammar = "%token A\n%left '+'\n%%\ne : e '+' e | A ;\n";

// The dot program along PATH, or "" when there is none.
std::string find_dot() {
    const char *path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate =
            (end == start ? "." : folders.substr(start, end - start)) + "/dot";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

}  // namespace

TEST(GraphOutput, NamedLikeTheOtherOutputs) {
    struct Case {
        Names args;
        Names files;  // every plain file afterwards, sorted
    };
    const std::vector<Case> cases = {
        {{"-g", "g.y"}, {"g.dot", "g.tbc", "g.y"}},
        {{"-G", "g.y"}, {"g.dot", "g.tbc", "g.y"}},
        {{"-gy", "g.y"}, {"g.y", "y.dot", "y.tbc"}},
        {{"--yacc", "-g", "g.y"}, {"g.y", "y.dot", "y.tab.c"}},
        {{"-g", "-b", "p", "g.y"}, {"g.y", "p.dot", "p.tab.c"}},
        {{"-g", "-o", "parse.c", "g.y"}, {"g.y", "parse.c", "parse.dot"}},
        {{"-dvg", "g.y"}, {"g.dot", "g.out", "g.tbc", "g.tbh", "g.y"}},
    };
    TempDir plain;
    plain.write("g.y", grammar);
    ASSERT_EQ(run_murla(plain.path(), {"g.y"}).exit_code, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        TempDir dir;
        dir.write("g.y", grammar);
        const auto result = run_murla(dir.path(), c.args);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(dir.files(), c.files);
        // The graph changes nothing else.
        if (dir.exists("g.tbc")) {
            EXPECT_EQ(dir.read("g.tbc"), plain.read("g.tbc"));
        }
    }
    // Only in POSIX mode is the letter's case kept.
    TempDir dir;
    dir.write("g.y", grammar);
    const auto result = run_murla(dir.path(), {"--yacc", "-G", "g.y"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err.rfind("murla: illegal option:  -G\nusage: ", 0), 0u) << result.err;
}

// Graphviz reads every graph without a word: the examples, a grammar with
// both kinds of conflict left, and one whose symbols need escaping.
TEST(GraphOutput, DotReadsEveryGraphWithoutAWarning) {
    const std::string dot = find_dot();
    if (dot.empty()) GTEST_SKIP() << "Graphviz dot is not installed (.ci/run installs it)";
    const std::string source = MURLA_SOURCE_DIR;
    const Names examples = {source + "/examples/calc/calc.y", source + "/examples/reentrant/nested.y",
                            source + "/examples/semantic/bytes.y"};
    const Names grammars = {
        "%token IF THEN ELSE COND ID\n%%\n"
        "stmt : IF COND THEN stmt | IF COND THEN stmt ELSE stmt | a | b ;\na : ID ;\nb : ID ;\n",
        "%left '|' '&'\n%nonassoc '<' '>'\n%%\n"
        "e : e '|' e | e '&' e | e '<' e | e '>' e | '\"' | '\\\\' | '{' e '}' ;\n",
    };
    TempDir dir;
    Names runs = examples;
    for (size_t i = 0; i < grammars.size(); ++i) {
        const std::string name = "g" + std::to_string(i) + ".y";
        dir.write(name, grammars[i]);
        runs.push_back(dir.file(name));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string &grammar_file = runs[i];
        SCOPED_TRACE(grammar_file);
        const std::string graph = "run" + std::to_string(i) + ".dot";
        const auto made = run_murla(dir.path(), {"-g", "-o", "run" + std::to_string(i) + ".c", grammar_file});
        ASSERT_EQ(made.exit_code, 0) << made.err;
        ASSERT_TRUE(dir.exists(graph));
        const auto drawn = run_program(dir.path(), dot, {"-Tsvg", graph, "-o", graph + ".svg"});
        EXPECT_EQ(drawn.exit_code, 0);
        EXPECT_EQ(drawn.err, "");
        EXPECT_NE(dir.read(graph + ".svg").find("<svg"), std::string::npos);
    }
}

// Nonterminals that derive themselves, end to end: murla warns of exactly
// the grammars in which a brute-force search finds one, and only their
// parsers loop.  A warned grammar's parser loops where the parser reaches
// the cycle and takes its reductions; conflict resolution (a shift first,
// the earlier rule first) or a cycle no input reaches can spare it, which
// is why the warning says "may".
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/self_derivation.h"

namespace {

using namespace parser_test;
using test_support::GrammarDescription;

// Every string of the grammar's tokens ('a', 'b', 'c' as plain
// characters) of at most `longest` tokens, the empty one first.
std::vector<std::string> short_inputs(const GrammarDescription &description, size_t longest) {
    std::vector<std::string> inputs{""};
    for (size_t from = 0; from < inputs.size(); ++from) {
        if (inputs[from].size() == longest) continue;
        for (const std::string &token : description.tokens) inputs.push_back(inputs[from] + token[1]);
    }
    return inputs;
}

// The nonterminals that murla's warnings say derive themselves.
std::set<std::string> warned_cyclic(const std::string &err) {
    const std::string marker = "warning: nonterminal ";
    std::set<std::string> names;
    for (size_t at = err.find(marker); at != std::string::npos; at = err.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        const size_t end = err.find(' ', start);
        if (err.compare(end, 15, " derives itself") == 0) names.insert(err.substr(start, end - start));
    }
    return names;
}

// A parse loops when it runs past the time limit, or when its stack
// outgrows YYMAXDEPTH on an input of a few tokens, which only reductions
// that go round without end can do.
bool loops(const RunResult &run) {
    return run.exit_code == 124 || run.out.find("parser stack overflow") != std::string::npos;
}

// The first input of `inputs` on which the compiled parser `program`
// loops, or "none".  Runs them one after the other, stopping at the first.
std::string first_looping_input(const TempDir &dir, const std::string &program,
                                const std::vector<std::string> &inputs) {
    for (const std::string &input : inputs) {
        dir.write("input.txt", input);
        const RunResult run = test_support::run_shell(dir.path(), "timeout 0.5 ./" + program + " input.txt");
        if (loops(run)) return "'" + input + "'";
        EXPECT_EQ(run.exit_code, 0) << "input '" << input << "': " << run.err;
    }
    return "none";
}

// Writes g.y (the grammar, a second %% and the harness), runs murla on it
// and compiles the parser to g; returns murla's standard error.
std::string build_parser(const TempDir &dir, const std::string &grammar) {
    dir.write("g.y", prologue() + "%token NUM\n" + grammar + "\n%%\n" + kHarness);
    const RunResult generated = test_support::run_murla(dir.path(), {"g.y"});
    EXPECT_EQ(generated.exit_code, 0) << generated.err;
    const RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c99") + " -Werror", "g.tbc", "g");
    EXPECT_EQ(built.exit_code, 0) << built.out;
    return generated.err;
}

}  // namespace

TEST(Cycles, WarnedGrammarsWhoseParsersLoop) {
    struct Case {
        std::string grammar;
        std::string warnings;  // standard error without the conflict count
        std::string input;
        bool loops;
    };
    const std::vector<Case> cases = {
        // n1 => n1 @1 s => n1: on end of input the earliest rule, @1's,
        // is reduced, then s, then n1 again, without end.
        {"%start top\n%%\nn1 : n1 {} s | 'a' ;\ns : ;\ntop : n1 ;\n",
         "g.y:11: warning: nonterminal n1 derives itself (rule 2): the parser may loop on some inputs\n",
         "a", true},
        // x => y => x: y : x comes before s : x.
        {"%start s\n%%\nx : y | 'a' ;\ny : x ;\ns : x ;\n",
         "g.y:11: warning: nonterminal x derives itself (rules 1, 3): the parser may loop on some inputs\n"
         "g.y:12: warning: nonterminal y derives itself (rules 3, 1): the parser may loop on some inputs\n",
         "a", true},
        // x => e x => x with e empty: every reduction of e leaves one more
        // entry on the stack, until it overflows.
        {"%start s\n%%\ne : ;\nx : e x | ;\ns : x ;\n",
         "g.y:12: warning: nonterminal x derives itself (rule 2): the parser may loop on some inputs\n",
         "", true},
        // s => s, but accepting at the end of input is a shift, which wins
        // over reducing s : s: this parser does not loop.
        {"%%\ns : s | 'a' ;\n",
         "g.y:10: warning: nonterminal s derives itself (rule 1): the parser may loop on some inputs\n",
         "a", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grammar);
        TempDir dir;
        const std::string err = build_parser(dir, c.grammar);
        EXPECT_EQ(err.substr(0, err.find("g.y contains")), c.warnings);
        EXPECT_EQ(first_looping_input(dir, "g", {c.input}), c.loops ? "'" + c.input + "'" : "none");
    }
}

TEST(Cycles, OnlyWarnedGrammarsLoopOnRandomGrammars) {
    // The first few cyclic and acyclic grammars of the sequence, whatever
    // they are: each one is generated, compiled and run on every input of
    // up to three tokens.
    constexpr int wanted = 5;
    int looping_cyclic = 0;
    std::mt19937 random(20270102);
    int cyclic = 0;
    int acyclic = 0;
    while (cyclic < wanted || acyclic < wanted) {
        const GrammarDescription description = test_support::random_cyclic_grammar(random);
        const std::map<std::string, int> expected = test_support::self_derivation_lengths(description);
        const bool is_cyclic = !expected.empty();
        if ((is_cyclic ? cyclic : acyclic) == wanted) continue;
        ++(is_cyclic ? cyclic : acyclic);
        SCOPED_TRACE(test_support::describe_rules(description));

        TempDir dir;
        const std::string err = build_parser(dir, test_support::grammar_text(description));
        std::set<std::string> expected_names;
        for (const auto &[name, length] : expected) expected_names.insert(name);
        EXPECT_EQ(warned_cyclic(err), expected_names) << err;

        const std::string looping = first_looping_input(dir, "g", short_inputs(description, 3));
        if (is_cyclic)
            looping_cyclic += looping != "none";
        else
            EXPECT_EQ(looping, "none");
    }
    // Some of the warned grammars' parsers do loop.
    EXPECT_GT(looping_cyclic, 0);
}

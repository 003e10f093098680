// Times the conflict examples of -e on generated grammars with about 200
// conflicts each, one family for each way a block can come out:
//   operators  e : e op_i e | N with 14 operators and no precedence: 196
//              shift/reduce conflicts, each one ambiguous;
//   dangling   200 kinds of if statement sharing one else: 200 dangling
//              elses;
//   lookahead  200 copies of s : a B C | b B D, a : X, b : X: reduce/reduce
//              conflicts that need two tokens of look-ahead, where the
//              search ends without an input;
//   merged     100 pairs of contexts whose states LALR merges: 200
//              reduce/reduce conflicts without a shared prefix;
//   statements a statement list with 10 kinds of if statement, each with
//              its own else and its own expressions: 230 shift/reduce
//              conflicts between a statement ending and the list going
//              on, or an else;
//   crowded    20 copies of ten ways in P0 .. P9 and ten rules a0 .. a9 : X,
//              where after Pi only aj is followed by T((i + j) mod 10):
//              200 reduce/reduce conflicts of ten rules each, no two
//              sharing a way in;
//   endless    200 copies of s : a R C | b R D, R : R X | (empty),
//              a : X, b : X: no single input exists, yet the search can
//              always go on, so each conflict spends its budget and the
//              run's budget runs out.
// The grammar tables are generated in memory as the reader would leave
// them; the phases up to conflict resolution run first, untimed, then the
// examples are written to /dev/null, the best of several runs.
// Usage: conflict_examples_bench [copies [family]] (default 200, every family).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "explain/conflict_examples.h"
#include "support/grammar_builder.h"
#include "support/resolved_grammar.h"

namespace {

using test_support::GrammarDescription;

std::string numbered(const std::string &name, int i) { return name + std::to_string(i); }

GrammarDescription operators(int copies) {
    int count = 1;
    while ((count + 1) * (count + 1) <= copies) ++count;
    GrammarDescription grammar{{"N"}, {}, {}};
    for (int i = 0; i < count; ++i) {
        grammar.tokens.push_back(numbered("OP", i));
        grammar.rules.push_back("e : e " + numbered("OP", i) + " e");
    }
    grammar.rules.push_back("e : N");
    return grammar;
}

GrammarDescription dangling(int copies) {
    GrammarDescription grammar{{"THEN", "ELSE", "E", "OTHER"}, {}, {}};
    for (int i = 0; i < copies; ++i) {
        const std::string token = numbered("IF", i);
        grammar.tokens.push_back(token);
        grammar.rules.push_back("stmt : " + token + " e THEN stmt");
        grammar.rules.push_back("stmt : " + token + " e THEN stmt ELSE stmt");
    }
    grammar.rules.push_back("stmt : OTHER");
    grammar.rules.push_back("e : E");
    return grammar;
}

// The rule with copy number `i` added to every name in it.
std::string numbered_rule(const std::string &rule, int i) {
    std::istringstream words(rule);
    std::string out;
    for (std::string word; words >> word;) {
        if (!out.empty()) out += ' ';
        out += word == ":" ? word : numbered(word, i);
    }
    return out;
}

// One start rule for each copy, so that every copy is reachable.
GrammarDescription copies_of(int copies, const std::vector<std::string> &tokens,
                             const std::vector<std::string> &rules) {
    GrammarDescription grammar{{}, {}, {}};
    for (int i = 0; i < copies; ++i) grammar.rules.push_back(numbered("top : s", i));
    for (int i = 0; i < copies; ++i) {
        for (const std::string &token : tokens) grammar.tokens.push_back(numbered(token, i));
        for (const std::string &rule : rules) grammar.rules.push_back(numbered_rule(rule, i));
    }
    return grammar;
}

GrammarDescription lookahead(int copies) {
    return copies_of(copies, {"X", "B", "C", "D"}, {"s : a B C", "s : b B D", "a : X", "b : X"});
}

GrammarDescription merged(int copies) {
    return copies_of(copies / 2, {"P", "Q", "X", "D", "F"},
                     {"s : P a D", "s : Q b D", "s : P b F", "s : Q a F", "a : X", "b : X"});
}

GrammarDescription statements(int copies) {
    GrammarDescription grammar{{"THEN", "X", "ID", "'('", "')'", "'*'"},
                               {"stmts : stmts stmt", "stmts : stmt", "stmt : X"},
                               {}};
    for (int i = 0; i < copies / 20; ++i) {
        const std::string n = std::to_string(i);
        for (const char *token : {"IF", "ELSE", "OP"}) grammar.tokens.push_back(token + n);
        for (const std::string &rule :
             {"stmt : s" + n, "s" + n + " : IF" + n + " c" + n + " THEN stmts",
              "s" + n + " : IF" + n + " c" + n + " THEN stmts ELSE" + n + " stmts",
              "c" + n + " : c" + n + " OP" + n + " t" + n, "c" + n + " : t" + n,
              "t" + n + " : ID", "t" + n + " : '(' c" + n + " ')'", "t" + n + " : t" + n + " '*' ID"})
            grammar.rules.push_back(rule);
    }
    return grammar;
}

GrammarDescription crowded(int copies) {
    const int n = 10;
    std::vector<std::string> tokens = {"X"}, rules;
    for (int i = 0; i < n; ++i) {
        tokens.push_back(numbered("P", i));
        tokens.push_back(numbered("T", i));
        rules.push_back(numbered("a", i) + " : X");
        for (int j = 0; j < n; ++j)
            rules.push_back(numbered("s : P", i) + numbered(" a", j) + numbered(" T", (i + j) % n));
    }
    return copies_of(copies / n, tokens, rules);
}

GrammarDescription endless(int copies) {
    return copies_of(copies, {"X", "C", "D"},
                     {"s : a r C", "s : b r D", "r : r X", "r :", "a : X", "b : X"});
}

struct Figures {
    int conflicts = 0;
    int examples = 0;
    int gave_up = 0;
    double milliseconds = 0;
};

int count_lines(const std::string &text, const std::string &start) {
    int count = 0;
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1))
        if (at == 0 || text[at - 1] == '\n') ++count;
    return count;
}

Figures measure(const GrammarDescription &description) {
    const test_support::ResolvedGrammar run(description);
    auto write_examples = [&run](FILE *out) {
        write_conflict_examples(run.grammar, run.derivations, run.tables, run.actions, out);
    };
    Figures figures;
    figures.milliseconds = 1e30;
    for (int attempt = 0; attempt < 3; ++attempt) {
        FILE *sink = std::fopen("/dev/null", "w");
        const auto begin = std::chrono::steady_clock::now();
        write_examples(sink);
        const auto end = std::chrono::steady_clock::now();
        std::fclose(sink);
        figures.milliseconds = std::min(
            figures.milliseconds, std::chrono::duration<double, std::milli>(end - begin).count());
    }
    FILE *text = std::tmpfile();
    write_examples(text);
    std::string written;
    std::rewind(text);
    for (int c; (c = std::getc(text)) != EOF;) written += static_cast<char>(c);
    std::fclose(text);
    figures.conflicts = count_lines(written, "State ");
    figures.examples = count_lines(written, "  example:");
    figures.gave_up = count_lines(written, "  verdict:  no single input");
    return figures;
}

}  // namespace

int main(int argc, char **argv) {
    const int copies = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::string only = argc > 2 ? argv[2] : "";
    struct Family {
        const char *name;
        GrammarDescription (*make)(int);
    };
    const Family families[] = {{"operators", operators}, {"dangling", dangling},
                               {"lookahead", lookahead}, {"merged", merged},
                               {"statements", statements}, {"crowded", crowded},
                               {"endless", endless}};
    std::printf("%-11s %6s %6s %9s %8s %10s\n", "grammar", "rules", "blocks", "examples", "gave up",
                "-e ms");
    for (const Family &family : families) {
        if (!only.empty() && only != family.name) continue;
        const GrammarDescription description = family.make(copies);
        const Figures figures = measure(description);
        std::printf("%-11s %6zu %6d %9d %8d %10.1f\n", family.name, description.rules.size(),
                    figures.conflicts, figures.examples, figures.gave_up, figures.milliseconds);
    }
}

// Times every phase on generated grammars of an expression-and-statement
// language with about 100, 1,000, 5,000, 10,000, 25,000, 50,000 and 100,000
// rules, and on chains of nonterminals that each start with the next one
// (long chains of first nonterminals) of the same sizes, and on many copies
// of a small language that each bring their own twenty tokens (so tokens
// grow with rules), and reports the peak memory of each run.  Then the built murla runs on the same grammar
// file, `murla -d` end to end, with its own time and peak memory; last comes
// how the end-to-end time grew from the smallest size of 10,000 rules or
// more to the largest, beside what n log n would give.
//
// Each grammar runs in a child process, so that its peak resident size is its
// own.  The grammar tables are generated in memory, as the reader would
// leave them, and the phases after reading run on them; reading is timed
// apart, on the same grammar as text, and must give the same tables.
// Usage: phase_bench [rules ...] (default 100 1000 5000 10000 25000 50000
// 100000).
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "conflicts/resolution.h"
#include "output/parser_file.h"
#include "output/table_packing.h"
#include "reader/grammar.h"
#include "support/diagnostics.h"
#include "support/grammar_builder.h"
#include "support/output_text.h"

namespace {

using test_support::GrammarDescription;
using test_support::PrecedenceLine;

// Adds the rule "lhs : rhs ..." to the grammar.
void rule(GrammarDescription &grammar, const std::string &lhs,
          const std::vector<std::string> &rhs) {
    std::string text = lhs + " :";
    for (const std::string &name : rhs) text += " " + name;
    grammar.rules.push_back(text);
}

constexpr int levels = 4;

std::string expression(int group, int level) {
    std::string name = "e";
    name += std::to_string(group);
    name += '_';
    name += std::to_string(level);
    return name;
}

// A statement language made of `groups` statement kinds.  Each kind has
// its own keyword and its own four-level expression grammar (two binary
// operators per level, shared across kinds, with precedence), a unary
// operator, primaries with calls and argument lists, and an index
// expression that reaches the next kind's expressions.  One shared
// conditional statement brings the dangling else.  27 rules a kind plus 6
// for the program.
GrammarDescription statement_language(int groups) {
    GrammarDescription m;
    m.tokens = {"ID", "NUM", "';'", "'('", "')'", "'{'", "'}'", "'['", "']'", "','", "ELSE", "IF"};
    for (int i = 0; i < levels; ++i) {
        const std::string a = "OPA" + std::to_string(i), b = "OPB" + std::to_string(i);
        m.tokens.insert(m.tokens.end(), {a, b});
        m.precedence.push_back({i == 2 ? Assoc::right : Assoc::left, {a, b}});
    }
    for (int k = 0; k < groups; ++k) m.tokens.push_back("KW" + std::to_string(k));

    rule(m, "program", {"stmts"});
    rule(m, "stmts", {"stmts", "stmt"});
    rule(m, "stmts", {});
    rule(m, "block", {"'{'", "stmts", "'}'"});
    rule(m, "stmt", {"IF", "'('", expression(0, 0), "')'", "stmt"});
    rule(m, "stmt", {"IF", "'('", expression(0, 0), "')'", "stmt", "ELSE", "stmt"});
    for (int k = 0; k < groups; ++k) {
        const std::string g = std::to_string(k), kw = "KW" + g, s = "s" + g;
        auto e = [&](int level) { return expression(k, level); };
        rule(m, "stmt", {s});
        rule(m, s, {kw, e(0), "';'"});
        rule(m, s, {kw, "'('", e(0), "')'", "block"});
        rule(m, s, {kw, "'['", e(0), "']'", "block", "ELSE", "block"});
        for (int i = 0; i < levels; ++i) {
            rule(m, e(i), {e(i), "OPA" + std::to_string(i), e(i + 1)});
            rule(m, e(i), {e(i), "OPB" + std::to_string(i), e(i + 1)});
            rule(m, e(i), {e(i + 1)});
        }
        const std::string prim = "prim" + g, args = "args" + g, list = "list" + g;
        rule(m, e(levels), {"OPB0", e(levels)});
        rule(m, e(levels), {prim});
        rule(m, prim, {"ID"});
        rule(m, prim, {"NUM"});
        rule(m, prim, {"'('", e(0), "')'"});
        rule(m, prim, {"ID", "'('", args, "')'"});
        rule(m, prim, {kw, "'['", expression((k + 1) % groups, 0), "']'"});
        rule(m, args, {});
        rule(m, args, {list});
        rule(m, list, {e(0)});
        rule(m, list, {list, "','", e(0)});
    }
    return m;
}

// Nonterminals c0 .. c(n-1), each starting with the next one:
// ci -> c(i+1) X | Y, and the last -> Y.  Every ci is a left corner of
// every earlier one: the closure of state 0 walks the whole chain.
GrammarDescription left_corner_chain(int wanted_rules) {
    GrammarDescription m;
    m.tokens = {"X", "Y"};
    const int n = std::max(1, (wanted_rules + 1) / 2);
    auto c = [](int i) {
        std::string name = "c";
        name += std::to_string(i);
        return name;
    };
    for (int i = 0; i + 1 < n; ++i) {
        rule(m, c(i), {c(i + 1), "X"});
        rule(m, c(i), {"Y"});
    }
    rule(m, c(n - 1), {"Y"});
    return m;
}

// `copies` copies of a small statement language, each with its own five
// keywords and fifteen operator levels, so that the tokens grow with the
// rules: five tokens of each copy first, then the operators level by level
// (a level holds that operator of every copy), then the shared literals.
// Each copy's expressions have fifteen binary operators under precedence,
// parentheses and a unary minus; its statements are assignments, if,
// while and blocks.  The program picks a copy by its keyword.  27 rules a
// copy.
GrammarDescription token_copies(int copies) {
    constexpr int operator_levels = 15;
    GrammarDescription m;
    auto name = [](const char *stem, int copy) { return stem + std::to_string(copy); };
    auto op = [](int copy, int level) {
        return "OP" + std::to_string(copy) + "_" + std::to_string(level);
    };
    for (int i = 0; i < copies; ++i)
        for (const char *stem : {"K", "NUM", "ID", "IF", "WHILE"}) m.tokens.push_back(name(stem, i));
    for (int level = 0; level < operator_levels; ++level) {
        PrecedenceLine line{Assoc::left, {}};
        for (int i = 0; i < copies; ++i) line.tokens.push_back(op(i, level));
        m.tokens.insert(m.tokens.end(), line.tokens.begin(), line.tokens.end());
        m.precedence.push_back(std::move(line));
    }
    m.tokens.push_back("UMINUS");
    m.precedence.push_back({Assoc::right, {"UMINUS"}});
    m.tokens.insert(m.tokens.end(), {"'='", "';'", "'('", "')'", "'{'", "'}'", "'-'"});

    for (int i = 0; i < copies; ++i) rule(m, "program", {name("K", i), name("s", i)});
    for (int i = 0; i < copies; ++i) {
        const std::string s = name("s", i), stmts = name("stmts", i), stmt = name("stmt", i),
                          e = name("e", i);
        rule(m, s, {stmts});
        rule(m, stmts, {});
        rule(m, stmts, {stmts, stmt});
        rule(m, stmt, {name("ID", i), "'='", e, "';'"});
        rule(m, stmt, {name("IF", i), "'('", e, "')'", stmt});
        rule(m, stmt, {name("WHILE", i), "'('", e, "')'", stmt});
        rule(m, stmt, {"'{'", stmts, "'}'"});
        for (int level = 0; level < operator_levels; ++level) rule(m, e, {e, op(i, level), e});
        rule(m, e, {"'('", e, "')'"});
        rule(m, e, {name("NUM", i)});
        rule(m, e, {name("ID", i)});
        rule(m, e, {"'-'", e, "%prec", "UMINUS"});
    }
    return m;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Times {
    // output includes packing, which is also shown on its own.
    double reading = 0, derivations = 0, lr0 = 0, lalr = 0, conflicts = 0, output = 0, packing = 0;
};

// Reads the grammar text through the reader, as a run would, and checks
// that it gives the tables generated in memory.
double time_reading(const std::string &text, const Grammar &expected) {
    const auto start = std::chrono::steady_clock::now();
    Grammar read;
    read_grammar(text, "bench.y", read);
    const double seconds = seconds_since(start);
    if (read.rule_items != expected.rule_items || read.rule_lhs != expected.rule_lhs ||
        read.symbol_names != expected.symbol_names ||
        read.rule_precedence != expected.rule_precedence ||
        read.symbol_precedence != expected.symbol_precedence ||
        read.symbol_assoc != expected.symbol_assoc) {
        std::fprintf(stderr, "the reader's tables differ from the generated ones\n");
        std::exit(1);
    }
    return seconds;
}

// One full run of the phases; returns their times.
Times run_once(const Grammar &source, int &states, int &gotos, int &conflict_states) {
    Grammar grammar = source;
    grammar.source = {"bench.y", 1};
    // The parser text goes to a temporary file, as in a run.
    OutputText out("bench.tbc", OutputText::Storage::temporary_file);
    Times t;
    TableRows rows;
    // As in a run, the automaton, its look-ahead sets and the resolved
    // actions are gone before the parser file is written.
    {
        auto start = std::chrono::steady_clock::now();
        Derivations derivations = set_derivations(grammar);
        set_nullable(grammar, derivations);
        t.derivations = seconds_since(start);

        start = std::chrono::steady_clock::now();
        const Lr0Automaton automaton = build_lr0_states(grammar, derivations);
        t.lr0 = seconds_since(start);

        start = std::chrono::steady_clock::now();
        const LalrTables tables = build_lalr_lookaheads(grammar, derivations, automaton);
        t.lalr = seconds_since(start);

        start = std::chrono::steady_clock::now();
        const ResolvedActions actions = resolve_conflicts(grammar, tables);
        t.conflicts = seconds_since(start);
        states = automaton.state_count;
        gotos = tables.goto_count;
        conflict_states = 0;
        for (size_t k = 0; k < actions.conflicts.size(); ++k)
            if (k == 0 || actions.conflicts[k].state != actions.conflicts[k - 1].state) ++conflict_states;

        start = std::chrono::steady_clock::now();
        rows = table_rows(grammar, automaton, tables, actions);
        t.output = seconds_since(start);
    }
    const auto start = std::chrono::steady_clock::now();
    const ParserTables parser = pack_parser_tables(std::move(rows));
    t.packing = seconds_since(start);
    write_parser_file(out, {"", "bench.sth", {}}, grammar, parser);
    t.output += seconds_since(start);
    return t;
}

// The times a child process reports back to the parent.
struct Result {
    int size = 0;   // the size asked for
    int rules = 0;  // the rules the grammar has
    double end_to_end = 0;
};

// Runs the built murla with -d on `text` in a scratch folder: its time
// (the best of `runs`) and its peak resident size.  Its outputs must be
// there afterwards.
void run_murla(const std::string &text, int runs, double &seconds, long &peak_kib) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "murla-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    std::ofstream(folder + "/bench.y") << text;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            // The conflict total is not what is measured.
            if (!std::freopen("/dev/null", "w", stderr)) _exit(126);
            execl(MURLA_EXE, "murla", "-d", "bench.y", static_cast<char *>(nullptr));
            _exit(127);
        }
        int status = 0;
        struct rusage usage {};
        wait4(child, &status, 0, &usage);
        const double elapsed = seconds_since(start);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(folder + "/bench.tbc") ||
            !fs::exists(folder + "/bench.tbh")) {
            std::fprintf(stderr, "murla -d ended with status %d\n", status);
            std::exit(1);
        }
        if (run == 0 || elapsed < seconds) seconds = elapsed;
        peak_kib = std::max(peak_kib, usage.ru_maxrss);
    }
    fs::remove_all(folder);
}

// Keeps the memory that a run frees in the process, so that every phase of
// a later run finds its pages there, whatever ran before it; else the
// allocator hands large blocks back to the system, and which phase pays
// for fetching them again depends on what the previous run and the
// reading left behind.  The kernel's cost of first touching a page is in
// the first run's figures and in murla -d's, not in the best of the runs.
void keep_freed_memory() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

Result measure(const char *shape, const GrammarDescription &description, int wanted_rules) {
    keep_freed_memory();
    const Grammar grammar = test_support::build_grammar(description);
    const std::string text = test_support::grammar_text(description);
    int states = 0, gotos = 0, conflict_states = 0;
    // The best of a few runs, to keep out noise from the rest of the machine.
    const int runs = wanted_rules > 2000 ? 3 : 10;
    Times best;
    for (int run = 0; run < runs; ++run) {
        Times t = run_once(grammar, states, gotos, conflict_states);
        t.reading = time_reading(text, grammar);
        if (run == 0 || t.reading < best.reading) best.reading = t.reading;
        if (run == 0 || t.derivations < best.derivations) best.derivations = t.derivations;
        if (run == 0 || t.lr0 < best.lr0) best.lr0 = t.lr0;
        if (run == 0 || t.lalr < best.lalr) best.lalr = t.lalr;
        if (run == 0 || t.conflicts < best.conflicts) best.conflicts = t.conflicts;
        if (run == 0 || t.output < best.output) best.output = t.output;
        if (run == 0 || t.packing < best.packing) best.packing = t.packing;
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    double end_to_end = 0;
    long murla_peak = 0;
    // A child's peak counts the pages it shares with this process when it
    // is forked: hand the kept memory back first.
    malloc_trim(0);
    // murla -d runs at least seven times: the growth figures start from a
    // run of some tens of milliseconds, which the rest of the machine
    // easily disturbs.
    run_murla(text, std::max(runs, 7), end_to_end, murla_peak);
    const double total = best.derivations + best.lr0 + best.lalr + best.conflicts + best.output;
    std::printf("%-10s %6d rules %5d symbols %6d states %6d gotos %4d conflict states | reading %8.3f ms | "
                "derivations+nullable %8.3f ms  lr0 %8.3f ms  lalr %8.3f ms  conflicts %8.3f ms  "
                "output %8.3f ms (packing %8.3f ms)  total after reading %8.3f ms | peak rss %ld KiB | "
                "murla -d %8.3f ms, peak rss %ld KiB\n",
                shape, grammar.rule_count, grammar.symbol_count, states, gotos, conflict_states,
                best.reading * 1e3, best.derivations * 1e3, best.lr0 * 1e3, best.lalr * 1e3, best.conflicts * 1e3,
                best.output * 1e3, best.packing * 1e3, total * 1e3, usage.ru_maxrss, end_to_end * 1e3, murla_peak);
    return Result{wanted_rules, grammar.rule_count, end_to_end};
}

// "statements: murla -d grew 11.3 times from 9996 to 99987 rules (n log n: 12.5 times)".
void print_growth(const char *shape, const std::vector<Result> &results) {
    const Result *low = nullptr, *high = nullptr;
    for (const Result &r : results) {
        if (r.size >= 10000 && (!low || r.size < low->size)) low = &r;
        if (!high || r.size > high->size) high = &r;
    }
    if (!low || high == low) return;
    const double n_log_n = high->rules * std::log(static_cast<double>(high->rules)) /
                           (low->rules * std::log(static_cast<double>(low->rules)));
    std::printf("%s: murla -d grew %.1f times from %d to %d rules (n log n: %.1f times)\n", shape,
                high->end_to_end / low->end_to_end, low->rules, high->rules, n_log_n);
}

enum class Shape { statements, chain, copies };

// Runs `measure` in a child process and returns what it reports.
Result measure_apart(Shape shape, int size) {
    std::fflush(stdout);
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        Result result;
        try {
            switch (shape) {
            case Shape::statements:
                result = measure("statements", statement_language(std::max(1, (size - 6 + 13) / 27)),
                                 size);
                break;
            case Shape::chain: result = measure("chain", left_corner_chain(size), size); break;
            case Shape::copies:
                result = measure("copies", token_copies(std::max(1, (size + 13) / 27)), size);
                break;
            }
        } catch (const RunEnd &end) {
            std::fflush(stderr);
            _exit(end.code);
        }
        std::fflush(stdout);
        if (write(channel[1], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) _exit(1);
        _exit(0);
    }
    close(channel[1]);
    Result result;
    const bool reported = read(channel[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "run of %d rules ended with status %d\n", size, status);
        return {};
    }
    return result;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {100, 1000, 5000, 10000, 25000, 50000, 100000};
    std::vector<Result> statements, chains, copies;
    for (int size : sizes) {
        statements.push_back(measure_apart(Shape::statements, size));
        chains.push_back(measure_apart(Shape::chain, size));
        copies.push_back(measure_apart(Shape::copies, size));
    }
    print_growth("statements", statements);
    print_growth("chain", chains);
    print_growth("copies", copies);
}

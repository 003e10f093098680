// Option -e of the built murla, end to end: the blocks come on standard
// error after the summary, and every file of the run stays as it is
// without -e.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/sentential_forms.h"

using test_support::run_murla;
using test_support::TempDir;

namespace {

const char *const dangling_else =
    "%token IF THEN ELSE E OTHER\n%%\n"
    "stmt : IF e THEN stmt | IF e THEN stmt ELSE stmt | OTHER ;\n"
    "e : E ;\n";

const char *const dangling_block =
    "1 block of examples in 1 state; blocks per state: 6:1\n"
    "State 6: conflict on ELSE (shift/reduce)\n"
    "  example:  IF e THEN IF e THEN stmt . ELSE stmt\n"
    "  shift:    [stmt: IF e THEN [stmt: IF e THEN stmt . ELSE stmt]]\n"
    "  reduce 1 (stmt: IF e THEN stmt): [stmt: IF e THEN [stmt: IF e THEN stmt .] ELSE stmt]\n"
    "  verdict:  ambiguous here: the example has the two parses shown\n";

struct Outcome {
    test_support::RunResult result;
    std::vector<std::string> files;
    std::string parser, listing, header;
};

Outcome run_in_fresh_directory(const std::string &grammar, const std::vector<std::string> &args) {
    TempDir dir;
    dir.write("g.y", grammar);
    Outcome run{run_murla(dir.path(), args), dir.files(), dir.read("g.tbc"), "", ""};
    if (dir.exists("g.out")) run.listing = dir.read("g.out");
    if (dir.exists("g.tbh")) run.header = dir.read("g.tbh");
    return run;
}

}  // namespace

TEST(ConflictExamplesCli, BlocksFollowTheSummaryAndTheFilesStayTheSame) {
    const Outcome plain = run_in_fresh_directory(dangling_else, {"-dv", "g.y"});
    const Outcome explained = run_in_fresh_directory(dangling_else, {"-dve", "g.y"});
    ASSERT_EQ(plain.result.exit_code, 0);
    EXPECT_EQ(plain.result.err, "g.y contains 1 shift/reduce conflict.\n");
    EXPECT_EQ(explained.result.exit_code, 0);
    EXPECT_EQ(explained.result.err, plain.result.err + dangling_block);
    EXPECT_EQ(explained.result.out, "");
    EXPECT_EQ(explained.files, plain.files);
    EXPECT_EQ(explained.parser, plain.parser);
    EXPECT_EQ(explained.listing, plain.listing);
    EXPECT_EQ(explained.header, plain.header);
}

// The letter groups and takes either case like the others; given twice it
// draws the repeat warning.
TEST(ConflictExamplesCli, OptionLetterGroupsLikeTheOthers) {
    const std::string summary = "g.y contains 1 shift/reduce conflict.\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-e", "g.y"}, summary + dangling_block},
        {{"-E", "g.y"}, summary + dangling_block},
        {{"-d", "-e", "g.y"}, summary + dangling_block},
        {{"-ee", "g.y"}, "warning: repeated arguments ignored\n" + summary + dangling_block},
    };
    for (const auto &c : cases) {
        const Outcome run = run_in_fresh_directory(dangling_else, c.args);
        EXPECT_EQ(run.result.exit_code, 0);
        EXPECT_EQ(run.result.err, c.err) << c.args.front();
    }
}

// Without a conflict left, -e writes nothing at all: neither for a grammar
// without conflicts nor for one whose conflicts precedence settles.
TEST(ConflictExamplesCli, NothingWithoutAConflictLeft) {
    for (const char *grammar :
         {"%token NUM\n%%\nsum : sum '+' NUM | NUM ;\n",
          "%token NUM\n%left '+'\n%left '*'\n%%\ne : e '+' e | e '*' e | NUM ;\n"}) {
        const Outcome run = run_in_fresh_directory(grammar, {"-e", "g.y"});
        EXPECT_EQ(run.result.exit_code, 0);
        EXPECT_EQ(run.result.err, "") << grammar;
    }
}

// Character literals are written as the listing writes them, quoted.
TEST(ConflictExamplesCli, SymbolsAreNamedAsInTheListing) {
    const Outcome run = run_in_fresh_directory("%token NUM\n%%\ne : e '-' e | NUM ;\n", {"-e", "g.y"});
    EXPECT_EQ(run.result.exit_code, 0);
    EXPECT_EQ(run.result.err,
              "g.y contains 1 shift/reduce conflict.\n"
              "1 block of examples in 1 state; blocks per state: 4:1\n"
              "State 4: conflict on '-' (shift/reduce)\n"
              "  example:  e '-' e . '-' e\n"
              "  shift:    [e: e '-' [e: e . '-' e]]\n"
              "  reduce 1 (e: e '-' e): [e: [e: e '-' e .] '-' e]\n"
              "  verdict:  ambiguous here: the example has the two parses shown\n");
}

// The shape of a first grammar for expressions, without precedence: every
// operator conflicts with every other in each operator's state, so each
// such state gets one block that lists all the operators, and the tokens
// listed add up to the summary's count.
TEST(ConflictExamplesCli, ConflictsOfOneStateAndTheSameActionsShareABlock) {
    const std::vector<std::string> operators = {"'+'", "'-'", "'*'", "'/'", "'%'", "'^'", "'<'", "'>'"};
    std::string grammar = "%token NUM\n%%\ne :";
    for (const std::string &op : operators) grammar += " e " + op + " e |";
    grammar += " NUM ;\n";
    const Outcome run = run_in_fresh_directory(grammar, {"-e", "g.y"});
    EXPECT_EQ(run.result.exit_code, 0);
    const size_t conflicts = operators.size() * operators.size();
    const std::string summary = "g.y contains " + std::to_string(conflicts) + " shift/reduce conflicts.\n";
    ASSERT_EQ(run.result.err.substr(0, summary.size()), summary);
    const auto blocks = test_support::read_example_blocks(run.result.err);
    ASSERT_EQ(blocks.size(), operators.size()) << run.result.err;
    size_t tokens = 0;
    for (const auto &block : blocks) {
        EXPECT_EQ(block.tokens.size(), operators.size());
        tokens += block.tokens.size();
    }
    EXPECT_EQ(tokens, conflicts);
    EXPECT_NE(run.result.err.find("\n8 blocks of examples in 8 states; blocks per state: "), std::string::npos)
        << run.result.err;
    // Every block holds under the independent check.
    std::vector<std::string> rules;
    for (const std::string &op : operators) rules.push_back("e : e " + op + " e");
    rules.push_back("e : NUM");
    const auto form_grammar = test_support::form_grammar(rules);
    for (const auto &block : blocks) EXPECT_EQ(test_support::check_example_block(form_grammar, block), "");
}

// --full-listing writes the listing without -v; plain -v stays as it was.
TEST(ConflictExamplesCli, FullListingImpliesTheListing) {
    const Outcome full = run_in_fresh_directory(dangling_else, {"--full-listing", "g.y"});
    const Outcome plain = run_in_fresh_directory(dangling_else, {"-v", "g.y"});
    EXPECT_EQ(full.result.exit_code, 0);
    EXPECT_EQ(full.result.err, plain.result.err);
    EXPECT_EQ(full.files, plain.files);
    // The listing's conflict line, then the rules, then the token types.
    EXPECT_EQ(full.listing.rfind("State 6 contains 1 shift/reduce conflict.\nrules:\n"
                                 "     1  stmt  ->  IF e THEN stmt\n", 0),
              0u)
        << full.listing;
    EXPECT_LT(full.listing.find("rules:"), full.listing.find("token types:"));
    EXPECT_EQ(plain.listing.find("rules:"), std::string::npos);
}

// End of input named YYEOF inside a rule: its shift there is a shift like
// any other, not the accept, and the examples show it as "$"; after the
// start symbol the state that shifts it in the rule also accepts.
TEST(ConflictExamplesCli, EndOfInputInsideARuleIsNoAccept) {
    const Outcome inside = run_in_fresh_directory("%token A\n%%\ns : A YYEOF | A YYEOF YYEOF ;\n", {"-e", "g.y"});
    EXPECT_EQ(inside.result.exit_code, 0);
    EXPECT_EQ(inside.result.err,
              "g.y contains 1 shift/reduce conflict.\n"
              "1 block of examples in 1 state; blocks per state: 2:1\n"
              "State 2: conflict on $ (shift/reduce)\n"
              "  shift example:  [s: A $ . $]\n"
              "  reduce 1 (s: A $) example:  [s: A $ .] $\n"
              "  verdict:  not ambiguous here: more than one token of look-ahead is needed to choose "
              "between the inputs shown\n"
              "g.y:3: warning: 1 rule never reduced\n");
    const Outcome after_start = run_in_fresh_directory("%%\ns : s YYEOF | ;\n", {"-e", "g.y"});
    EXPECT_EQ(after_start.result.exit_code, 0);
    EXPECT_EQ(after_start.result.err,
              "g.y contains 1 shift/reduce conflict.\n"
              "1 block of examples in 1 state; blocks per state: 2:1\n"
              "State 2: conflict on $ (shift/reduce)\n"
              "  example:  s . $\n"
              "  shift:    s . $\n"
              "  reduce 1 (s: s $): [s: s $ .] $\n"
              "  verdict:  ambiguous here: a phrase of s derives s itself, so every input has more "
              "than one parse\n"
              "g.y:2: warning: 1 rule never reduced\n");
}

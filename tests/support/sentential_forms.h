// An independent check of the conflict examples that `murla -e` writes:
// the blocks are read back from the text, and every form is checked with
// a recognizer for sentential forms that knows only the grammar's rules.
#pragma once

#include <string>
#include <vector>

namespace test_support {

// Rules as "lhs : sym sym ..." (the notation of GrammarDescription),
// numbered from 1; the first rule's left-hand side is the start symbol.
// Every name with a rule is a nonterminal, every other name a token.
struct FormGrammar {
    std::vector<std::string> lhs;                   // index: rule number
    std::vector<std::vector<std::string>> rhs;      // index: rule number
    std::string start;
};
FormGrammar form_grammar(const std::vector<std::string> &rules);

// A block as -e writes it.
struct ExampleBlock {
    int state = -1;
    std::string token;                // the first token, the one the examples are for
    std::vector<std::string> tokens;  // every token of the block
    std::string explained_token;      // "(the examples are for ...)", with several tokens
    bool shift_reduce = false;
    std::string example;  // the "example:" line; empty when there is none
    // ("shift" or "reduce N (lhs: rhs)", form) in the order written.
    std::vector<std::pair<std::string, std::string>> actions;
    std::string verdict;  // the text of the "verdict:" line
    bool search_gave_up() const { return verdict.find("search budget") != std::string::npos; }
    std::vector<std::string> text;  // the block's lines as written
};
// Every block in `text`; lines outside blocks are skipped.
std::vector<ExampleBlock> read_example_blocks(const std::string &text);

// The form without its brackets.
std::string without_brackets(const std::string &form);
// The words of a form before its dot.
std::string before_dot(const std::string &form);

// "" when the block holds, otherwise what is wrong: the shift comes first
// in a shift/reduce block, then the reductions by increasing rule number;
// every reduction names its rule as "reduce N (lhs: rhs)"; the block ends
// with its verdict, "ambiguous here" exactly when it has an example (or
// shifts the end of input); a block of several tokens says which one its
// examples are for; a block of more than two actions has no example and
// no word of a search;
// every form derives
// from the start symbol with each bracketed phrase a phrase of the
// derivation whose bracket names its nonterminal, has one dot with the conflict token after it (or "$" at the
// very end), the phrase a reduction brackets innermost is exactly its
// rule's right-hand side, and the phrase a shift brackets innermost has
// the token as one of its rule's own symbols (shifting the end of input
// accepts: the form is the start symbol alone); the bracketed lines of an
// example give the example back without their brackets.
std::string check_example_block(const FormGrammar &grammar, const ExampleBlock &block);

}  // namespace test_support

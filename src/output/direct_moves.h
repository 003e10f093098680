// What the direct parsers' writers read off the packed tables: each
// state's moves, each nonterminal's gotos and the rules' actions, found
// exactly as the table driver finds them, so that the code written from
// them makes the table driver's moves.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "output/table_packing.h"
#include "reader/grammar.h"

// One state's moves, as the table driver finds them.
struct StateMoves {
    bool has_row = false;              // it reads the look-ahead
    std::map<count_t, std::vector<count_t>> tokens_by_action;  // action -> tokens
    count_t default_rule = 0;          // 0: an error on every other token
    // A state without a row whose default rule has one symbol and no
    // action: a shift into it is followed at once by that reduction,
    // which only takes the token's value and location for the rule's.
    bool unit_reduction = false;
};

// A rule's goto: the target for each uncovered state that differs from
// the nonterminal's default.
struct RuleGoto {
    std::map<count_t, std::vector<count_t>> sources_by_target;
    count_t default_target = -1;
};

// Everything the direct code is written from.
struct DirectMoves {
    std::vector<StateMoves> states;
    std::vector<RuleGoto> by_nonterminal;     // counted from YYNTBASE
    std::vector<RuleGoto> gotos;              // by rule: its left-hand side's
    std::vector<const RuleCode *> actions;    // by rule, null for one without
};

DirectMoves direct_moves(const Grammar &grammar, const ParserTables &tables);

int rule_length(const Grammar &grammar, int rule);
// The goto target of `gotos` from `source`, as the table driver finds it.
count_t goto_from(const RuleGoto &gotos, count_t source);
bool has_actions(const std::vector<const RuleCode *> &actions);
// The rule's value and location before its action, as the table driver
// makes them, for a length known here, from yyvsp and yylsp.
void write_rule_defaults(FILE *out, int length);
// The macro `name`(yyto) that copies yylloc into a stack entry: field by
// field for the default YYLTYPE.  The scanner stores the fields one by
// one; a copy of the whole loads them in wider pieces, which cannot take
// their values from those stores and wait until they are written.  Each
// field is read through a volatile int, as the compilers would merge the
// loads of the fields all the same.
void write_location_copy(FILE *out, const char *name);

// A grammar of more states than this translates the tokens it reads out
// of line, in yydirect_token, and asks gcc to leave out its global common
// subexpression pass for yyparse: at every state's read, the translation
// inline makes the code and the compile time grow much faster than the
// time it saves, and that pass (and jump threading) take gcc's compile
// time of so large a function up by four fifths for a few percent of
// speed.  For the same reason its states switch on the internal token
// number, each in one switch (see small_switch_numbers), and its tokens'
// locations are copied whole (see case_labels and write_direct_macros).
constexpr int compact_read_state_limit = 200;

bool has_compact_reads(const ParserTables &tables);

// The case labels of each token, by its internal number.  A state's code
// switches on yychar, the scanner's number, so that its jump does not wait
// for the translation: a token's labels are the numbers that YYTRANSLATE
// takes to it (end of input is 0), or the number itself in a parser
// without a translation table.  The numbers YYTRANSLATE does not take, and
// those it takes to the illegal token, which no state has a move on, go to
// the default as the illegal token does.  A grammar of more states than
// compact_read_state_limit switches on yytoken, the internal number, as
// clang's compile time of the larger switches on yychar went past 10 s at
// 900 states.
using ScannerCodes = std::vector<std::vector<count_t>>;

ScannerCodes case_labels(const Grammar &grammar, bool on_yychar);

// A move of a state on the look-ahead: the scanner's numbers that take
// it, and the move: a shift into `action` (of end of input when `end`), a
// reduction by rule -action, or an error, which the table driver reports.
struct TokenMove {
    std::vector<count_t> codes;
    count_t action = 0;
    bool end = false;
};

// The state's moves in the order of its entries; the end of input's shift
// apart from the other tokens' shift into the same state.
std::vector<TokenMove> token_moves(const StateMoves &moves, const ParserTables &tables, const ScannerCodes &codes);

// A number of a state's switch on the look-ahead, with the index of the
// move it takes.
using CaseNumber = std::pair<count_t, size_t>;

// The numbers of the moves, ascending.
std::vector<CaseNumber> case_numbers(const std::vector<TokenMove> &moves);
// The case labels of the numbers of `part` that take move `move`; false
// when there are none.
bool write_case_labels(FILE *out, std::span<const CaseNumber> part, size_t move);

// A switch of at most this many numbers is written as it is.  A larger
// one is split by comparisons into switches this small, which the
// compilers make into comparisons too, where they would otherwise jump
// through a table: on tokens that come at random, the processor predicts
// a few comparisons better than one jump to any of the cases, and they
// take less room than a table over the numbers' whole range.
constexpr size_t small_switch_numbers = 3;

// Halves the ascending `numbers` by comparisons of `on` until each half
// has at most small_switch_numbers, and has write_small write the switch
// of each.
void write_split_switch(FILE *out, const char *on, std::span<const CaseNumber> numbers,
                        const std::function<void(std::span<const CaseNumber>)> &write_small);

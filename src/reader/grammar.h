// The grammar description: the one description of the grammar that every
// phase after reading works from.  The reader fills it; from then on it is
// read-only.  Besides the tables it holds the
// grammar's C text as data, translated but not framed: every byte of
// generated text around it is written by the output phase.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/count.h"
#include "support/diagnostics.h"

// The associativity a %left, %right or %nonassoc declaration gives a token.
enum class Assoc : uint8_t {
    none,
    right,
    left,
    nonassoc,
};

// C text copied from the grammar file, and the line of the grammar file it
// starts on.  A copy that the end of the file or an error cut off holds
// what was copied up to there and is not complete.
struct CopiedText {
    count_t line = 0;
    std::string text;
    bool complete = false;
};

// A %{ %} block (the text between the marks) or a %union (the text from
// after the word "%union" through its closing brace).
struct DeclarationText : CopiedText {
    bool is_union = false;
    bool between_rules = false;  // a %union in the rules section
};

// An action or a guard: the text between its opening brace (or %guard)
// and its end, with $$, $n, $<tag>n and @n already translated, and the
// number of the case that runs it (the count of rules when it was read).
struct RuleCode : CopiedText {
    count_t case_number = 0;
};

// A %parse-param or %lex-param declaration (the text between its braces)
// and the name it declares, which the parser passes on.
struct ParameterText : CopiedText {
    std::string name;
};

// Where a %code block goes.
enum class CodePlace : uint8_t {
    plain,     // %code: in the parser, after its definitions
    requires_,  // before YYSTYPE and YYLTYPE, in the parser and the header
    provides,  // after them, in the parser and the header
    top,       // first in the parser
};

struct CodeBlock : CopiedText {
    CodePlace place = CodePlace::plain;
};

// The code of a %destructor or %initial-action, split where an untagged
// $$ stands: the parts come with the discarded value (or yylval) between
// them, which in a %destructor takes the tag of each symbol it serves.
// @$ and $<tag>$ are translated already.
struct ValueCode {
    count_t line = 0;
    std::vector<std::string> parts;
    bool complete = false;
};

// A symbol and the %destructor that serves it, with the symbol's type tag
// (empty: none).
struct SymbolDestructor {
    count_t symbol = 0;
    size_t code = 0;  // index into DirectiveText::destructors
    std::string tag;
};

// The text of the directives that shape the parser's interface and add
// code to it: parameters, %code blocks, %destructor, %initial-action.
struct DirectiveText {
    std::vector<ParameterText> parse_params;
    std::vector<ParameterText> lex_params;
    std::vector<CodeBlock> code_blocks;
    std::vector<ValueCode> destructors;
    // In symbol-number order.
    std::vector<SymbolDestructor> symbol_destructors;
    bool has_initial_action = false;
    ValueCode initial_action;
};

// The grammar's C text in the order it was read.
struct GrammarText {
    std::vector<DeclarationText> declarations;
    std::vector<RuleCode> actions;
    std::vector<RuleCode> guards;
    // How far reading got: the first "%%" was passed (the declarations
    // section is complete), and the rules section was read to its end.
    bool declarations_read = false;
    bool rules_read = false;
    // The rest of the file after the second "%%", from the line on which
    // reading ended.
    CopiedText trailing_code;
    DirectiveText directives;
};

// The count of one kind of conflict that %expect or %expect-rr gives.
struct ExpectedConflicts {
    bool given = false;
    count_t count = 0;
    count_t line = 0;
};

struct Grammar {
    // Counts and single values.  Symbols 0 .. token_count-1 are tokens
    // ("$" 0, "error" 1, "$illegal." 2), token_count .. symbol_count-1 are
    // nonterminals.  Rules are numbered from 1.
    count_t symbol_count = 1;
    count_t token_count = 0;
    count_t nonterminal_count = 0;
    count_t rule_count = 0;
    count_t item_count = 0;
    count_t max_user_token = 0;
    count_t start_symbol = 0;
    count_t error_token = 1;
    bool translations_flag = false;

    // Modes chosen by the declarations.
    bool semantic_parser_flag = false;
    bool pure_parser_flag = false;
    bool union_declared_flag = false;
    // YYEOF stands in a rule for the end of input (symbol 0): the grammar
    // names it without declaring it or giving it rules.
    bool end_of_input_in_rules = false;

    // The directives that choose what the parser file holds besides the
    // tables and the driver.
    bool debug_flag = false;          // %debug: YYDEBUG defined to 1
    bool error_verbose_flag = false;  // %error-verbose: YYERROR_VERBOSE defined to 1
    bool token_table_flag = false;    // %token-table: YYNTOKENS and a complete yytname
    // %name-prefix "p" or %define api.prefix {p}: the prefix the parser's
    // external names take in place of "yy"; empty when the grammar names none.
    std::string name_prefix;
    // The texts of the %ident directives, each a string with its quotes as
    // written, in the grammar's order.
    std::vector<std::string> idents;
    // %expect and %expect-rr: how many shift/reduce and reduce/reduce
    // conflicts the grammar has, and the line of the directive.
    ExpectedConflicts expected_shift_reduce;
    ExpectedConflicts expected_reduce_reduce;

    // Per symbol (index: symbol number, symbol_count entries).
    std::vector<std::string> symbol_names;
    std::vector<count_t> symbol_precedence;
    std::vector<Assoc> symbol_assoc;
    // The string a declaration gave a token (%token ADD "+"), with its
    // quotes as written, which the name table shows; empty for none.
    std::vector<std::string> symbol_alias;
    // Per token (index: token number, token_count entries): the number
    // the scanner returns for it, when translations_flag is set.
    std::vector<count_t> token_user_number;

    // Per rule (index 1 .. rule_count; element 0 exists and is unused).
    std::vector<count_t> rule_lhs;
    std::vector<count_t> rule_rhs_start;
    std::vector<count_t> rule_precedence;
    std::vector<count_t> rule_line;

    // Right-hand sides: symbols of rule 1, then -1, symbols of rule 2, -2,
    // ... and a final 0.  item_count + 1 entries.  A symbol inside a rule
    // may be 0, the end of input (YYEOF in the grammar): only a negative
    // entry ends a rule, and a scan of every item stops at item_count, not
    // at the final 0.  The helpers below read the entries so.
    std::vector<count_t> rule_items;

    // user token number -> internal token number; only when
    // translations_flag is set (max_user_token + 1 entries).
    std::vector<count_t> token_translation;

    // The grammar file and the last line read: fatal errors of the phases
    // after reading name them.
    SourcePosition source;

    GrammarText text;

    bool is_token(int symbol) const { return symbol < token_count; }

    // An entry of rule_items that ends rule -entry, and one that is a
    // symbol (0 among them).
    static bool is_rule_end(count_t entry) { return entry < 0; }
    static bool is_symbol(count_t entry) { return entry >= 0; }
    static count_t rule_ended_by(count_t entry) { return -entry; }
    // The item of rule r's terminator: the symbols of its right side are
    // rule_rhs_start[r] .. rule_end_item(r) - 1.
    count_t rule_end_item(count_t rule) const {
        count_t item = rule_rhs_start[rule];
        while (is_symbol(rule_items[item])) ++item;
        return item;
    }
};

// Reads the whole grammar file, whose text is `input`, into `grammar`:
// declarations, rules, symbol and rule packing, and the C text.  When the
// run ends inside (a RunEnd), `grammar` holds what was read up to there:
// its modes, and its text as far as it was copied.
void read_grammar(std::string_view input, const char *grammar_file_name, Grammar &grammar);

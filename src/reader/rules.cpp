/*
 * Parses the rules section of a grammar into one linked list of nodes, where a rule is its left
 * side, its right-side symbols and a closing node with a null symbol. The main loop dispatches on
 * the token in hand, and a branch that goes on leaves the following token in its place. One
 * RuleReader serves the whole section, so a left side carries over to its alternatives. An action
 * stays pending until a further element shows that it stood mid-rule; only then does it get an
 * empty rule of its own. The counts kept on the way size the tables later built from the list.
 */
#include "reader/rules.h"

#include <cstdio>

#include "reader/action_copier.h"
#include "reader/declarations.h"
#include "reader/directives.h"
#include "reader/scanner.h"
#include "reader/symbol_table.h"
#include "support/diagnostics.h"

namespace {

// Nodes link to each other by address, so grammar_nodes must be a container that keeps its
// elements in place as it grows.
grammar_node *new_node(ReaderState &reader, symbol_entry *symbol) {
    grammar_node &node = reader.grammar_nodes.emplace_back();
    node.symbol = symbol;
    return &node;
}

void append_node(ReaderState &reader, grammar_node *node) {
    if (reader.grammar_tail)
        reader.grammar_tail->next = node;
    else
        reader.grammar_list = node;
    reader.grammar_tail = node;
}

// The one item counted here is the end marker that pack_rules writes after the rule's right side;
// the symbols are counted as they are added.
void count_rule(ReaderState &reader) {
    count_up(reader.grammar.rule_count, reader.position, "rules");
    count_up(reader.grammar.item_count, reader.position, "items");
    record_rule_line(reader);
}

// Tags are compared by their text. Two absent tags match, while an absent and a present one do
// not.
bool same_tag(const std::string *a, const std::string *b) {
    if (!a || !b) return a == b;
    return *a == *b;
}

// The rule being read.
struct RuleReader {
    explicit RuleReader(ReaderState &state) : reader(state) {}

    ReaderState &reader;
    // Not reset between rules: an alternative that starts with '|' takes the left side of the rule
    // before it.
    symbol_entry *lhs = nullptr;
    grammar_node *first = nullptr;
    // The node after which the next generated rule is inserted; null means that it goes to the
    // front of the list.
    grammar_node *splice = nullptr;
    int rhs_position = 0;  // elements read so far, actions included
    int action_count = 0;
    // True while the last element read is an action that may still turn out to be the final one of
    // the rule.
    bool pending_action = false;
    symbol_entry *first_symbol = nullptr;

    TokenKind read(TokenKind kind);
    void start(TokenKind kind);
    TokenKind read_right_side();
    void add_symbol(symbol_entry *symbol);
    void make_pending_rule();
    void check_default_action() const;
};

// Turns the action copied last into the action of a generated empty rule,
// placed before the rule that contains it.
void RuleReader::make_pending_rule() {
    symbol_entry *generated = make_action_symbol(reader);
    count_rule(reader);
    grammar_node *head = new_node(reader, generated);
    grammar_node *end = new_node(reader, nullptr);
    head->next = end;
    // For "a: b {x} c" as the first rule, splice is null and the list becomes @1, null, a, b, @1,
    // c, null. The generated rule thus comes before the one that uses it.
    if (splice) {
        end->next = splice->next;
        splice->next = head;
    } else {
        end->next = reader.grammar_list;
        reader.grammar_list = head;
    }
    // A second mid-rule action of the same rule goes behind this one, which keeps the generated
    // rules in source order.
    splice = end;
    // This item is the generated symbol's place in the enclosing rule; count_rule has already
    // counted the end marker of the empty rule.
    count_up(reader.grammar.item_count, reader.position, "items");
    append_node(reader, new_node(reader, generated));
    pending_action = false;
}

void RuleReader::add_symbol(symbol_entry *symbol) {
    if (!first_symbol) first_symbol = symbol;
    // The generated nonterminal has to be appended before the symbol, because the action stood to
    // its left.
    if (pending_action) make_pending_rule();
    count_up(reader.grammar.item_count, reader.position, "items");
    append_node(reader, new_node(reader, symbol));
    ++rhs_position;
}

void RuleReader::start(TokenKind kind) {
    if (kind == TokenKind::identifier) {
        // The symbol is taken before the colon is read, since a pushed-back token brings its own
        // token_symbol with it.
        lhs = reader.token_symbol;
        if (next_token(reader) != TokenKind::colon) fatal_error(reader.position, "ill-formed rule");
    }
    // Only the first rule can choose the default start symbol, and it has no earlier left side
    // that a '|' could continue.
    if (reader.grammar.rule_count == 0) {
        if (kind == TokenKind::bar) fatal_error(reader.position, "grammar starts with vertical bar");
        if (!reader.start_declared_flag) reader.start_symbol_entry = lhs;
    }
    count_rule(reader);
    // Saved before the left side is appended, so that it still points at the closing node of the
    // previous rule, or is null for the first rule.
    splice = reader.grammar_tail;
    first = new_node(reader, lhs);
    append_node(reader, first);
    if (lhs->symbol_class == SymbolClass::token)
        fatal_error_format(reader.position, "rule given for %s, which is a token",
                           lhs->name.c_str());
    make_nonterminal(reader, lhs);
    lhs->has_rules = true;
}

// Returns the token that ended the right-hand side.
TokenKind RuleReader::read_right_side() {
    for (;;) {
        TokenKind kind = next_token(reader);
        if (kind == TokenKind::identifier) {
            symbol_entry *symbol = reader.token_symbol;
            TokenKind look_ahead = next_token(reader);
            // An identifier followed by a colon begins the next rule. Looking ahead may replace
            // token_symbol, so it is restored for add_symbol's caller or for start, which reads
            // the left side from it.
            push_back_token(reader, look_ahead);
            reader.token_symbol = symbol;
            if (look_ahead == TokenKind::colon) return TokenKind::identifier;
            add_symbol(symbol);
        } else if (kind == TokenKind::string) {
            add_symbol(token_of_string(reader));
        } else if (kind == TokenKind::left_brace) {
            // Two actions in a row: the first one gets its own rule now,
            // so that each keeps a label and a stack place of its own.
            if (pending_action) make_pending_rule();
            // The position passed is the number of elements before the action: in "a: b {x} c" it
            // is 1.
            copy_action(reader, first, rhs_position);
            pending_action = true;
            ++action_count;
            // A mid-rule action takes up a position like a symbol does, so c in "a: b {x} c" is
            // element 3.
            ++rhs_position;
        } else {
            return kind;
        }
    }
}

void RuleReader::check_default_action() const {
    // With an action there is no default value to check, and an empty right side has no first
    // symbol to take one from.
    if (action_count > 0 || !first_symbol) return;
    if (same_tag(lhs->type_tag, first_symbol->type_tag)) return;
    const std::string *left = lhs->type_tag;
    const std::string *right = first_symbol->type_tag;
    if (left && right) {
        grammar_warning(reader.position, "  warning: type clash ('%s' '%s') on default action\n",
                        left->c_str(), right->c_str());
        return;
    }
    // One side has no type: say so in words.
    const auto named = [](const std::string *tag) { return tag ? "'" + *tag + "'" : std::string("none"); };
    grammar_warning(reader.position, "  warning: type clash (%s and %s) on default action\n",
                    named(left).c_str(), named(right).c_str());
}

// Reads one rule or alternative, starting at `kind` (an identifier or a
// vertical bar); returns the token that follows it.
TokenKind RuleReader::read(TokenKind kind) {
    rhs_position = 0;
    action_count = 0;
    pending_action = false;
    first_symbol = nullptr;
    start(kind);
    kind = read_right_side();
    // The closing node is needed even for an empty right side: pack_rules stops at the null
    // symbol, not at the end of the list.
    append_node(reader, new_node(reader, nullptr));

    if (kind == TokenKind::prec) {
        const TokenKind named = next_token(reader);
        if (named == TokenKind::string)
            reader.token_symbol = token_of_string(reader);
        else if (named != TokenKind::identifier)
            fatal_error(reader.position, "illegal input");
        // Kept on the left-side node, where pack_rules finds it and lets it override the
        // precedence taken from the rule's tokens.
        first->prec_symbol = reader.token_symbol;
        kind = next_token(reader);
    }
    if (kind == TokenKind::guard) {
        if (!reader.grammar.semantic_parser_flag)
            fatal_error(reader.position, "%guard present but %semantic_parser not specified");
        copy_guard(reader, first, rhs_position, pending_action);
        return next_token(reader);
    }
    // read_right_side consumes the braces it meets, so one arrives here only after %prec. An
    // action still pending then would make two final actions.
    if (kind == TokenKind::left_brace) {
        if (pending_action) fatal_error(reader.position, "two actions at end of one rule");
        copy_action(reader, first, rhs_position);
        return next_token(reader);
    }
    check_default_action();
    return kind;
}

void end_rules_section(ReaderState &reader) {
    if (reader.grammar.rule_count == 0) fatal_error(reader.position, "no input grammar");
    // Symbols of unknown class are counted as tokens for now; pack_symbols corrects the count when
    // it settles them.
    reader.grammar.token_count =
        static_cast<count_t>(reader.grammar.symbol_count - reader.grammar.nonterminal_count);
}

}  // namespace

void read_rules(ReaderState &reader) {
    RuleReader rule(reader);
    TokenKind kind = next_token(reader);
    for (;;) {
        switch (kind) {
        case TokenKind::section_mark:
        case TokenKind::end_of_file:
            end_rules_section(reader);
            // Set only after the checks of end_rules_section have passed.
            reader.grammar.text.rules_read = true;
            return;
        case TokenKind::identifier:
        case TokenKind::bar:
            kind = rule.read(kind);
            // Any number of ';' may end a rule.
            while (kind == TokenKind::semicolon) kind = next_token(reader);
            break;
        case TokenKind::prologue_open:
            copy_prologue(reader);
            kind = next_token(reader);
            break;
        case TokenKind::token:
            read_symbol_declaration(reader, SymbolClass::token, SymbolClass::nonterminal);
            kind = next_token(reader);
            break;
        case TokenKind::nterm:
            read_symbol_declaration(reader, SymbolClass::nonterminal, SymbolClass::token);
            kind = next_token(reader);
            break;
        case TokenKind::type: kind = read_rules_type(reader); break;
        case TokenKind::union_:
            // Between rules nothing else would notice the end of the file,
            // and the parser text would hold half a union.
            if (!copy_union(reader))
                fatal_error(reader.position, "unterminated %union declaration");
            kind = next_token(reader);
            break;
        case TokenKind::start:
            read_start_declaration(reader);
            kind = next_token(reader);
            break;
        default: fatal_error(reader.position, "illegal input");
        }
    }
}

symbol_entry *make_action_symbol(ReaderState &reader) {
    count_up(reader.action_symbol_count, reader.position, "symbols");
    char name[16];
    // No scanned identifier can contain '@', so a generated name cannot collide with a symbol of
    // the grammar. The name passes through token_buffer and overwrites what was there.
    snprintf(name, sizeof name, "@%d", reader.action_symbol_count);
    reader.token_buffer = name;
    symbol_entry *entry = intern_symbol(reader, reader.token_buffer);
    make_nonterminal(reader, entry);
    entry->has_rules = true;
    return entry;
}

void record_rule_line(ReaderState &reader) {
    std::vector<count_t> &lines = reader.grammar.rule_line;
    if (lines.empty()) lines.push_back(0);  // rules are numbered from 1
    lines.push_back(reader.position.line);
}

/*
 * Unpacks the parser tables into per-state and per-nonterminal lists, and turns those lists into
 * pieces of C text for a generated parser. direct_moves does the unpacking in one go: it inverts
 * the packed table, groups the entries by action or target, and then marks the states that do
 * nothing but a unit reduction. From one state's entry, token_moves makes the moves with their
 * case labels, case_numbers sorts those labels, and write_split_switch divides them into small
 * switches. The tables and the grammar are only read; the writers keep no state between calls.
 */
#include "output/direct_moves.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "output/table_text.h"

namespace {

// One entry of a packed vector: its index and its value.
using PackedEntry = std::pair<count_t, count_t>;

// The entries of every vector, each in index order, read from the packed
// table in one pass.  Only identical vectors share a base, so the entry at
// position p with check i belongs to the vectors whose base is p - i,
// exactly as the driver finds it there.
std::vector<std::vector<PackedEntry>> packed_vectors(const PackedTables &packed) {
    // Inverts vector_base so that the table can be walked by position. With a base of 10, the
    // entry for index 3 lies at position 13 and its check is 3, so 13 - 3 leads back to the
    // vector.
    std::unordered_map<long, std::vector<int>> vectors_at_base;
    for (size_t v = 0; v < packed.vector_base.size(); ++v)
        if (packed.vector_base[v] != flag_entry) vectors_at_base[packed.vector_base[v]].push_back(static_cast<int>(v));
    std::vector<std::vector<PackedEntry>> entries(packed.vector_base.size());
    for (size_t p = 0; p < packed.packed_check.size(); ++p) {
        const count_t index = packed.packed_check[p];
        // A negative check belongs to no vector. Without this test, a check of -1 at position p
        // would be credited to the vectors based at p + 1.
        if (index < 0) continue;
        const auto owners = vectors_at_base.find(static_cast<long>(p) - index);
        if (owners == vectors_at_base.end()) continue;
        for (int v : owners->second) entries[v].push_back({index, packed.packed_table[p]});
    }
    for (std::vector<PackedEntry> &each : entries) std::sort(each.begin(), each.end());
    return entries;
}

StateMoves state_moves(const Grammar &grammar, const ParserTables &tables,
                       const std::vector<PackedEntry> &row, int state) {
    StateMoves moves;
    moves.default_rule = tables.default_actions[state];
    // A state without a base gets no entries from packed_vectors, so its token map stays empty and
    // default_rule alone decides.
    moves.has_row = tables.packed.vector_base[state] != flag_entry;
    for (const auto &[token, action] : row)
        if (token < grammar.token_count) moves.tokens_by_action[action].push_back(token);
    return moves;
}

// The entries of vector v; none for a vector past the packed ones.
const std::vector<PackedEntry> &column_of(const std::vector<std::vector<PackedEntry>> &vectors, size_t v) {
    static const std::vector<PackedEntry> none;
    return v < vectors.size() ? vectors[v] : none;
}

// The gotos on nonterminal `a` (counted from YYNTBASE), from its column.
RuleGoto nonterminal_goto(const ParserTables &tables, const std::vector<PackedEntry> &column, int a) {
    RuleGoto result;
    result.default_target = tables.default_gotos[a];
    // Sources that go to the default target are left out, because goto_from falls back to the
    // default for a source it doesn't find.
    for (const auto &[source, target] : column)
        if (source < tables.state_count && target != result.default_target)
            result.sources_by_target[target].push_back(source);
    return result;
}

}  // namespace

// The length is the distance to the next rule's start, less the one item that is not a right-hand
// symbol. Starts of 5 and 9 give 3; the last rule is measured against item_count instead.
int rule_length(const Grammar &grammar, int rule) {
    const int next = rule < grammar.rule_count ? grammar.rule_rhs_start[rule + 1] : grammar.item_count;
    return next - grammar.rule_rhs_start[rule] - 1;
}

// The goto target of `gotos` from `source`, as the table driver finds it.
count_t goto_from(const RuleGoto &gotos, count_t source) {
    // The order of the search doesn't matter: a column holds one entry per source, so a source is
    // listed under one target at most.
    for (const auto &[target, sources] : gotos.sources_by_target)
        if (std::find(sources.begin(), sources.end(), source) != sources.end()) return target;
    return gotos.default_target;
}

namespace {

// The rule number of each action's case arm, null for a rule without one.
std::vector<const RuleCode *> actions_by_rule(const Grammar &grammar) {
    // Slot 0 stays null so that rule numbers index directly. The pointers refer into
    // grammar.text.actions, so the result is valid only while that list lives unchanged.
    std::vector<const RuleCode *> by_rule(grammar.rule_count + 1, nullptr);
    for (const RuleCode &code : grammar.text.actions)
        if (code.case_number > 0 && code.case_number <= grammar.rule_count)
            by_rule[code.case_number] = &code;
    return by_rule;
}

}  // namespace

bool has_actions(const std::vector<const RuleCode *> &actions) {
    for (const RuleCode *action : actions)
        if (action) return true;
    return false;
}

DirectMoves direct_moves(const Grammar &grammar, const ParserTables &tables) {
    DirectMoves moves;
    moves.actions = actions_by_rule(grammar);
    const std::vector<std::vector<PackedEntry>> vectors = packed_vectors(tables.packed);
    moves.states.reserve(tables.state_count);
    for (int s = 0; s < tables.state_count; ++s)
        moves.states.push_back(state_moves(grammar, tables, column_of(vectors, s), s));
    // The columns follow the state rows in the same packed vectors: with 50 states, nonterminal 3
    // has vector 53.
    for (int a = 0; a < static_cast<int>(tables.default_gotos.size()); ++a)
        moves.by_nonterminal.push_back(nonterminal_goto(tables, column_of(vectors, tables.state_count + a), a));
    moves.gotos.resize(grammar.rule_count + 1);
    for (int r = 1; r <= grammar.rule_count; ++r) {
        const int a = grammar.rule_lhs[r] - grammar.token_count;
        if (a >= 0 && a < static_cast<int>(moves.by_nonterminal.size())) moves.gotos[r] = moves.by_nonterminal[a];
    }
    // Needs the actions and the states filled in already. The default_rule > 0 test comes before
    // the lookups, so that an error default is not taken for a rule.
    for (StateMoves &state : moves.states)
        state.unit_reduction = !state.has_row && state.default_rule > 0 && !moves.actions[state.default_rule] &&
                               rule_length(grammar, state.default_rule) == 1;
    return moves;
}

// The rule's value and location before its action, as the table driver
// makes them, for a length known here.
void write_rule_defaults(FILE *out, int length) {
    if (length == 1) {
        fputs("    yyval = yyvsp[0];\n    yyloc = yylsp[0];\n", out);
    } else if (length > 1) {
        // For length 3 the offset is -2: value and start come from the first symbol, and the end
        // from the last, which is on top of the stack.
        fprintf(out,
                "    yyval = yyvsp[%d];\n    yyloc = yylsp[%d];\n"
                "    yyloc.last_line = yylsp[0].last_line;\n"
                "    yyloc.last_column = yylsp[0].last_column;\n",
                1 - length, 1 - length);
    } else {
        // An empty rule has nothing of its own on the stack, so yylsp[0] is the entry before it.
        // Moving the start to that entry's end makes an empty range there.
        fputs("    memset(&yyval, 0, sizeof yyval);\n    yyloc = yylsp[0];\n"
              "    yyloc.first_line = yyloc.last_line;\n"
              "    yyloc.first_column = yyloc.last_column;\n",
              out);
    }
}

void write_location_copy(FILE *out, const char *name) {
    fprintf(out, "#ifdef YYDIRECT_DEFAULT_LTYPE\n#define %s(yyto) \\\n", name);
    const char *const fields[] = {"timestamp", "first_line", "first_column", "last_line", "last_column"};
    // The assignments are joined by commas into one parenthesised expression, which the text field
    // closes. The macro's argument is evaluated once per field, so it must have no side effects.
    for (const char *field : fields)
        fprintf(out, "%s(yyto).%s = (*(volatile int *) &yylloc.%s), \\\n", field == fields[0] ? "  (" : "   ",
                field, field);
    fprintf(out,
            "   (yyto).text = yylloc.text)\n"
            "#else\n"
            "#define %s(yyto) ((yyto) = yylloc)\n"
            "#endif\n",
            name);
}

bool has_compact_reads(const ParserTables &tables) { return tables.state_count > compact_read_state_limit; }

ScannerCodes case_labels(const Grammar &grammar, bool on_yychar) {
    // At least one slot, since end of input is stored in codes[0] even when there are no tokens.
    ScannerCodes codes(static_cast<size_t>(std::max(grammar.token_count, 1)));
    if (!on_yychar || !grammar.translations_flag) {
        for (int t = 0; t < grammar.token_count; ++t) codes[t].push_back(t);
        return codes;
    }
    codes[0].push_back(0);
    for (int u = 1; u <= grammar.max_user_token; ++u) {
        const count_t t = entry_or(grammar.token_translation, u, 2);
        // Several scanner numbers may translate to one token; each becomes a label of it.
        if (t >= 0 && t < grammar.token_count) codes[t].push_back(u);
    }
    return codes;
}

std::vector<TokenMove> token_moves(const StateMoves &moves, const ParserTables &tables, const ScannerCodes &codes) {
    std::vector<TokenMove> result;
    auto add = [&](count_t action, bool end, const std::vector<count_t> &tokens) {
        if (tokens.empty()) return;
        TokenMove move{{}, action, end};
        for (count_t t : tokens) move.codes.insert(move.codes.end(), codes[t].begin(), codes[t].end());
        result.push_back(std::move(move));
    };
    for (const auto &[action, tokens] : moves.tokens_by_action) {
        // A positive action below state_count is a shift. If tokens 0, 5 and 6 all shift into
        // state 12, this gives a move for 0 with end set and another for 5 and 6.
        if (action > 0 && action < tables.state_count) {
            std::vector<count_t> end, others;
            for (count_t t : tokens) (t == 0 ? end : others).push_back(t);
            add(action, true, end);
            add(action, false, others);
        } else {
            add(action, false, tokens);
        }
    }
    return result;
}

// Each number carries its move's position in `moves`, so that vector must not be reordered
// afterwards. Codes {40, 43} and {41} give (40,0), (41,1), (43,0).
std::vector<CaseNumber> case_numbers(const std::vector<TokenMove> &moves) {
    std::vector<CaseNumber> numbers;
    for (size_t m = 0; m < moves.size(); ++m)
        for (count_t code : moves[m].codes) numbers.emplace_back(code, m);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool write_case_labels(FILE *out, std::span<const CaseNumber> part, size_t move) {
    bool any = false;
    for (const auto &[code, taken] : part)
        if (taken == move) {
            fprintf(out, "      case %d:\n", code);
            any = true;
        }
    return any;
}

void write_split_switch(FILE *out, const char *on, std::span<const CaseNumber> numbers,
                        const std::function<void(std::span<const CaseNumber>)> &write_small) {
    if (numbers.size() <= small_switch_numbers) {
        write_small(numbers);
        return;
    }
    // More than three numbers means both halves are non-empty and smaller, so the recursion ends:
    // 7 split into 3 and 4, and the 4 into 2 and 2. The comparisons only pick a side, so a value
    // that is no case still reaches one of the small switches, and write_small has to provide for
    // it in each.
    const size_t half = numbers.size() / 2;
    fprintf(out, "  if (%s < %d)\n    {\n", on, numbers[half].first);
    write_split_switch(out, on, numbers.first(half), write_small);
    fputs("    }\n  else\n    {\n", out);
    write_split_switch(out, on, numbers.subspan(half), write_small);
    fputs("    }\n", out);
}

#include "output/direct_code.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "output/ascent_code.h"
#include "output/direct_moves.h"
#include "output/grammar_code.h"
#include "output/line_directives.h"

namespace {

// The macros of the direct code.  YYDIRECT_TABLE goes back to the table
// driver in the state on top of the stack.
void write_direct_macros(FILE *out, bool compact_reads) {
    fputs("\n    /* The direct parser: while no error is being recovered from and the\n"
          "       trace is off, every state below is a label and every rule a block.\n"
          "       Whatever else happens goes back to the table driver, in the state\n"
          "       on top of the stack.  */\n",
          out);
    // A scanner or an action may switch the trace on: the line that the
    // table driver writes for that read or that reduction's push is
    // written before it takes over.
    fputs("#if YYDEBUG\n#define YYDIRECT_TRACING (yydebug != 0)\n"
          "#define YYDIRECT_TRACE_READ() yytrace_read(yychar, (int) yytoken, *yyssp, &yylval)\n"
          "#define YYDIRECT_TRACE_STACK() yytrace_stack(yyss, yyssp)\n"
          "#else\n#define YYDIRECT_TRACING 0\n"
          "#define YYDIRECT_TRACE_READ() ((void) 0)\n#define YYDIRECT_TRACE_STACK() ((void) 0)\n#endif\n",
          out);
    fputs("#define YYDIRECT_TABLE() goto yydirect_table\n", out);
    fputs("#if YYERROR_VERBOSE\n#define YYDIRECT_UNCHECK() (yychecked = 0)\n"
          "#define YYDIRECT_CHECK() \\\n"
          "  if (yychar != YYEMPTY && !yychecked) \\\n"
          "    { \\\n"
          "      if (yytoken_shifts(yyss, yyssp, (int) yytoken) == 0) \\\n"
          "\tYYDIRECT_TABLE(); \\\n"
          "      yychecked = 1; \\\n"
          "    }\n"
          "#else\n#define YYDIRECT_UNCHECK() ((void) 0)\n#define YYDIRECT_CHECK() ((void) 0)\n#endif\n",
          out);
    // The read: the scanner's number and its translation (out of line in a
    // grammar of compact reads), then, with the trace switched on by now,
    // the trace's line for the read and the table driver.
    fputs("#define YYDIRECT_READ() \\\n"
          "  do { \\\n"
          "    yychar = YYLEX; \\\n"
          "    YYDIRECT_UNCHECK(); \\\n",
          out);
    if (compact_reads) {
        fputs("    if (yychar < 0) \\\n"
              "      yychar = YYEOI; \\\n"
              "    yytoken = yydirect_token(yychar); \\\n",
              out);
    } else {
        fputs("    if ((unsigned) yychar < (unsigned) YYTRANSLATE_LIMIT) \\\n"
              "      yytoken = YYTRANSLATE(yychar); \\\n"
              "    else \\\n"
              "      { \\\n"
              "\tif (yychar < 0) \\\n"
              "\t  yychar = YYEOI; \\\n"
              "\tyytoken = yyinternal_token(yychar); \\\n"
              "      } \\\n",
              out);
    }
    fputs("    if (YYDIRECT_TRACING) \\\n"
          "      { \\\n"
          "\tYYDIRECT_TRACE_READ(); \\\n"
          "\tYYDIRECT_TABLE(); \\\n"
          "      } \\\n"
          "  } while (0)\n",
          out);
    // The default type is copied field by field, but in a grammar of
    // compact reads, where the larger code counts for more.
    if (compact_reads)
        fputs("#define YYDIRECT_COPY_LLOC(yyto) ((yyto) = yylloc)\n", out);
    else
        write_location_copy(out, "YYDIRECT_COPY_LLOC");
    fputs("#define YYDIRECT_PUSH_TOKEN(yytarget) \\\n"
          "  do { \\\n"
          "    if (YYUNLIKELY(yyssp >= yysslimit)) \\\n"
          "      YYDIRECT_TABLE(); \\\n"
          "    YYDIRECT_UNCHECK(); \\\n"
          "    *++yyssp = (YYSTATE_TYPE) (yytarget); \\\n"
          "    *++yyvsp = yylval; \\\n"
          "    ++yylsp; \\\n"
          "    YYDIRECT_COPY_LLOC(*yylsp); \\\n"
          "  } while (0)\n",
          out);
    fputs("#define YYDIRECT_HOLD(yytarget) \\\n"
          "  do { \\\n"
          "    if (YYUNLIKELY(yyssp >= yysslimit)) \\\n"
          "      { \\\n"
          "\tyystate = (yytarget); \\\n"
          "\tyyrow = yypact[yystate]; \\\n"
          "\tyyheldval = yyval; \\\n"
          "\tyyheldloc = yyloc; \\\n"
          "\tgoto yyheldpush; \\\n"
          "      } \\\n"
          "  } while (0)\n",
          out);
    fputs("#define YYDIRECT_PUSH_RULE(yytarget) \\\n"
          "  do { \\\n"
          "    *++yyssp = (YYSTATE_TYPE) (yytarget); \\\n"
          "    *++yyvsp = yyval; \\\n"
          "    *++yylsp = yyloc; \\\n"
          "    if (YYDIRECT_TRACING) \\\n"
          "      { \\\n"
          "\tYYDIRECT_TRACE_STACK(); \\\n"
          "\tYYDIRECT_TABLE(); \\\n"
          "      } \\\n"
          "  } while (0)\n",
          out);
}

// The table driver's reductions run their actions in the rules' blocks.
void write_table_dispatch(FILE *out, const std::vector<const RuleCode *> &actions) {
    if (!has_actions(actions)) {
        fputs("    goto yytable_done;\n", out);
        return;
    }
    fputs("    yytabled = 1;\n    switch (yyn)\n      {\n", out);
    for (size_t r = 1; r < actions.size(); ++r)
        if (actions[r]) fprintf(out, "      case %zu: goto yyaction_%zu;\n", r, r);
    fputs("      default: break;\n      }\n    goto yytable_done;\n", out);
}

size_t goto_source_count(const RuleGoto &gotos) {
    size_t count = 0;
    for (const auto &each : gotos.sources_by_target) count += each.second.size();
    return count;
}

// A rule whose goto switch has more cases than this jumps to its
// nonterminal's switch, which all the nonterminal's rules share: in a
// large grammar, a copy of that switch in every rule's block is most of
// the code.  A smaller switch stays in the rule's block, which saves a
// jump (measurable on the benchmark's expression grammar, whose largest
// switch has fewer cases).
constexpr size_t inline_goto_limit = 16;

// The labels of state s: yyst_<s> enters it with the look-ahead there or
// not; yysh_<s> shifts a token into it (other than end of input), and
// yyrd_<s>, after that shift, reads the next one; yygo_<s> pushes a
// reduction's value into it, yygoc_<s> after a look at the room for that
// push (an empty rule's, which popped nothing).  Each exists where a move
// enters it; a rule's block yyrule_<r> where a state reduces by it.
struct Labels {
    std::vector<bool> shifted_into;
    std::vector<bool> reached_by_goto;        // after a rule that popped
    std::vector<bool> reached_by_empty_rule;
    std::vector<bool> rule_reduced;
};

// Which labels the moves enter, found before any code is written.
Labels find_labels(const Grammar &grammar, const ParserTables &tables,
                   const std::vector<StateMoves> &states, const std::vector<RuleGoto> &gotos,
                   const std::vector<const RuleCode *> &actions) {
    const int n = tables.state_count;
    Labels labels{std::vector<bool>(n), std::vector<bool>(n), std::vector<bool>(n),
                  std::vector<bool>(grammar.rule_count + 1)};
    for (int s = 0; s < n; ++s) {
        const StateMoves &moves = states[s];
        if (moves.default_rule > 0) labels.rule_reduced[moves.default_rule] = true;
        for (const auto &[action, tokens] : moves.tokens_by_action) {
            if (action < 0 && action != flag_entry) labels.rule_reduced[-action] = true;
            if (action <= 0 || action >= n) continue;
            if (std::none_of(tokens.begin(), tokens.end(), [](count_t t) { return t != 0; })) continue;
            // A unit shift is the shift of the token into the rule's goto target.
            const count_t target =
                states[action].unit_reduction ? goto_from(gotos[states[action].default_rule], s) : action;
            if (target >= 0 && target < n) labels.shifted_into[target] = true;
        }
    }
    // The gotos of the rules that have a block.
    for (int r = 1; r <= grammar.rule_count; ++r) {
        if (!labels.rule_reduced[r] && !actions[r]) continue;
        const bool empty = rule_length(grammar, r) == 0;
        auto mark = [&](count_t target) {
            if (target < 0 || target >= n) return;
            if (empty)
                labels.reached_by_empty_rule[target] = true;
            else
                labels.reached_by_goto[target] = true;
        };
        mark(gotos[r].default_target);
        for (const auto &each : gotos[r].sources_by_target) mark(each.first);
    }
    return labels;
}

// The move on end of input into `target`: the parse is complete in
// YYFINAL; elsewhere end of input is pushed and stays the look-ahead.
void write_end_shift(FILE *out, count_t target, const ParserTables &tables) {
    if (target == tables.final_state)
        fputs("\tgoto yyacceptlab;\n", out);
    else
        fprintf(out, "\tYYDIRECT_PUSH_TOKEN(%d);\n\tgoto yyst_%d;\n", target, target);
}

// The shift of a token into a state that reduces it at once by a rule
// of one symbol without an action, made as one move: the token's value
// and location are pushed with the rule's goto target from this state,
// which is the shift of the token into that target.
void write_unit_shift(FILE *out, count_t target, const ParserTables &tables) {
    if (target < 0 || target >= tables.state_count)
        fputs("\tYYDIRECT_TABLE();\n", out);
    else
        fprintf(out, "\tgoto yysh_%d;\n", target);
}

void write_move(FILE *out, int state, const TokenMove &move, const ParserTables &tables,
                const std::vector<StateMoves> &states, const std::vector<RuleGoto> &gotos) {
    const count_t action = move.action;
    if (action > 0 && action < tables.state_count) {
        if (move.end)
            write_end_shift(out, action, tables);
        else if (states[action].unit_reduction)
            write_unit_shift(out, goto_from(gotos[states[action].default_rule], state), tables);
        else
            fprintf(out, "\tgoto yysh_%d;\n", action);
    } else if (action < 0 && action != flag_entry) {
        fprintf(out, "\tgoto yyrule_%d;\n", -action);
    } else {
        fputs("\tYYDIRECT_TABLE();\n", out);
    }
}

void write_default_move(FILE *out, count_t rule) {
    if (rule == 0)
        fputs("YYDIRECT_TABLE();\n", out);
    else
        fprintf(out, "goto yyrule_%d;\n", rule);
}

// The entries of a state: the shift of a token into it, or the push of a
// reduction's value.
void write_state_entries(FILE *out, int state, const StateMoves &moves, const Labels &labels) {
    if (labels.shifted_into[state]) {
        fprintf(out, "  yysh_%d:\n    YYDIRECT_PUSH_TOKEN(%d);\n    yychar = YYEMPTY;\n", state, state);
        if (moves.has_row)
          fprintf(out, "    goto yyrd_%d;\n", state);
        else {
          fputs("    ", out);
          write_default_move(out, moves.default_rule);
        }
    }
    if (labels.reached_by_empty_rule[state]) fprintf(out, "  yygoc_%d:\n    YYDIRECT_HOLD(%d);\n", state, state);
    if (labels.reached_by_goto[state]) fprintf(out, "  yygo_%d:\n", state);
    if (labels.reached_by_goto[state] || labels.reached_by_empty_rule[state])
        fprintf(out, "    YYDIRECT_PUSH_RULE(%d);\n", state);
}

void write_state(FILE *out, int state, const std::vector<StateMoves> &states, const ParserTables &tables,
                 const Labels &labels, const std::vector<RuleGoto> &gotos, const ScannerCodes &codes) {
    const StateMoves &moves = states[state];
    write_state_entries(out, state, moves, labels);
    fprintf(out, "  yyst_%d:\n", state);
    if (!moves.has_row) {
        fputs("    ", out);
        write_default_move(out, moves.default_rule);
        return;
    }
    fputs("    if (yychar == YYEMPTY)\n      {\n", out);
    if (labels.shifted_into[state]) fprintf(out, "  yyrd_%d:\n", state);
    fputs("\tYYDIRECT_READ();\n      }\n", out);
    const char *on = has_compact_reads(tables) ? "yytoken" : "yychar";
    const std::vector<TokenMove> moves_on_token = token_moves(moves, tables, codes);
    const std::vector<CaseNumber> numbers = case_numbers(moves_on_token);
    // The switch over some of the numbers, each move with its own; every
    // other number takes the default move.
    auto write_switch = [&](std::span<const CaseNumber> part, bool whole) {
        fprintf(out, "    switch (%s)\n      {\n", on);
        for (size_t m = 0; m < moves_on_token.size(); ++m)
            if (write_case_labels(out, part, m) || (whole && moves_on_token[m].codes.empty()))
                write_move(out, state, moves_on_token[m], tables, states, gotos);
        fputs("      default:\n\t", out);
        write_default_move(out, moves.default_rule);
        fputs("      }\n", out);
    };
    // In a grammar of many states the comparisons' blocks would take the
    // compilers' time of yyparse at 900 states past 10 s.
    if (numbers.size() <= small_switch_numbers || has_compact_reads(tables)) {
        write_switch(numbers, true);
        return;
    }
    write_split_switch(out, on, numbers, [&](std::span<const CaseNumber> part) { write_switch(part, false); });
}

// The jump to the goto target; only an empty rule's push may find the
// stack full.
void write_goto_target(FILE *out, count_t target, bool popped, int state_count) {
    if (target < 0 || target >= state_count)
        fputs("YYDIRECT_TABLE();\n", out);
    else
        fprintf(out, "goto yygo%s_%d;\n", popped ? "" : "c", target);
}

// The goto switch of a nonterminal on the uncovered state, shared by all
// its rules: yygoto_<a> after a rule that popped, yygotoc_<a> after an
// empty one.
using GotoSwitch = std::pair<int, bool>;  // nonterminal, popped

void write_goto_cases(FILE *out, const RuleGoto &gotos, bool popped, int state_count) {
    fputs("    switch (*yyssp)\n      {\n", out);
    for (const auto &[target, sources] : gotos.sources_by_target) {
        for (count_t s : sources) fprintf(out, "      case %d:\n", s);
        fputs("\t", out);
        write_goto_target(out, target, popped, state_count);
    }
    fputs("      default:\n\t", out);
    write_goto_target(out, gotos.default_target, popped, state_count);
    fputs("      }\n", out);
}

void write_rule_goto(FILE *out, const RuleGoto &gotos, int nonterminal, bool popped, int state_count,
                     std::set<GotoSwitch> &switches) {
    if (gotos.sources_by_target.empty()) {
        fputs("    ", out);
        write_goto_target(out, gotos.default_target, popped, state_count);
    } else if (goto_source_count(gotos) <= inline_goto_limit) {
        write_goto_cases(out, gotos, popped, state_count);
    } else {
        fprintf(out, "    goto yygoto%s_%d;\n", popped ? "" : "c", nonterminal);
        switches.insert({nonterminal, popped});
    }
}

void write_goto_switch(FILE *out, GotoSwitch which, const RuleGoto &gotos, int state_count) {
    const auto [nonterminal, popped] = which;
    fprintf(out, "  yygoto%s_%d:\n", popped ? "" : "c", nonterminal);
    write_goto_cases(out, gotos, popped, state_count);
}

void write_rule(OutputText &text, int rule, bool reduced, const RuleCode *action,
                const Grammar &grammar, const RuleGoto &gotos, int state_count,
                std::set<GotoSwitch> &switches) {
    FILE *out = text.stream();
    const int length = rule_length(grammar, rule);
    if (reduced) {
        fprintf(out, "  yyrule_%d:\n    YYDIRECT_CHECK();\n", rule);
        // YYERROR in the action drops the rule's elements: yylen of them.
        if (action) fprintf(out, "    yylen = %d;\n", length);
        write_rule_defaults(out, length);
    }
    if (action) {
        fprintf(out, "  yyaction_%d:\n    switch (%d) {", rule, rule);
        write_case_arm(text, *action, grammar.source.file_name);
        fputs("\n    }\n", out);
        write_line_directive_back(text);
        fputs("    if (yytabled)\n      goto yytable_done;\n", out);
    }
    if (length > 0) fprintf(out, "    yyssp -= %d;\n    yyvsp -= %d;\n    yylsp -= %d;\n", length, length, length);
    write_rule_goto(out, gotos, grammar.rule_lhs[rule] - grammar.token_count, length > 0, state_count,
                    switches);
}

// After a reduction of the table driver, the direct code takes over when
// it can: the reduction's push is made here, and its target state's code
// goes on.  The way back to the table driver follows.
void write_hand_over(FILE *out, const ParserTables &tables, bool actions) {
    fputs("  yytable_done:\n"
          "    if (yyerrstatus == 0 && !YYDIRECT_TRACING && yyssp - yylen < yysslimit)\n"
          "      {\n"
          "\tyyssp -= yylen;\n\tyyvsp -= yylen;\n\tyylsp -= yylen;\n"
          "\t*++yyssp = (YYSTATE_TYPE) yystate;\n\t*++yyvsp = yyval;\n\t*++yylsp = yyloc;\n",
          out);
    if (actions) fputs("\tyytabled = 0;\n", out);
    fputs("\tswitch (yystate)\n\t  {\n", out);
    for (count_t s = 0; s < tables.state_count; ++s) fprintf(out, "\t  case %d: goto yyst_%d;\n", s, s);
    fputs("\t  default: goto yydirect_table;\n\t  }\n"
          "      }\n"
          "    goto yytable_tail;\n"
          "  yydirect_table:\n"
          "    yystate = *yyssp;\n"
          "    yyrow = yypact[yystate];\n"
          "    goto yybackup;\n"
          "  yytable_tail:\n    ;\n",
          out);
}

// The goto of a rule found in the tables: yydirect_goto_room looks at the
// room for an empty rule's push first, as YYDIRECT_HOLD does.
void write_macro_ends(FILE *out) {
    for (const char *name : {"YYDIRECT_TRACING", "YYDIRECT_TRACE_READ", "YYDIRECT_TRACE_STACK",
                             "YYDIRECT_TABLE", "YYDIRECT_UNCHECK", "YYDIRECT_CHECK", "YYDIRECT_READ",
                             "YYDIRECT_COPY_LLOC", "YYDIRECT_PUSH_TOKEN", "YYDIRECT_HOLD", "YYDIRECT_PUSH_RULE"})
        fprintf(out, "#undef %s\n", name);
}

}  // namespace

void write_direct_support(OutputText &out, const Grammar &grammar, const ParserTables &tables) {
    if (has_ascent_form(grammar, tables)) {
        write_ascent_functions(out, grammar, tables);
        return;
    }
    if (!has_compact_reads(tables)) return;
    out.write("/* The translation of every token the direct parser reads, out of line:\n"
              "   a copy of it at each state's read would make the parser of a grammar\n"
              "   this large much larger and slower to compile for little gain.  */\n"
              "#ifdef __GNUC__\n__attribute__((__noinline__))\n#endif\n"
              "static int\nyydirect_token(int c)\n{\n  return yyinternal_token(c);\n}\n"
              "\n/* yyparse, which follows, is compiled without the two gcc passes whose\n"
              "   time grows fastest with a function this large.  */\n"
              "#if defined __GNUC__ && !defined __clang__\n"
              "__attribute__((__optimize__(\"no-gcse\", \"no-thread-jumps\")))\n#endif\n");
}

void write_direct_code(OutputText &out, const Grammar &grammar, const ParserTables &tables) {
    if (has_ascent_form(grammar, tables)) {
        write_ascent_code(out, grammar);
        return;
    }
    FILE *stream = out.stream();
    const DirectMoves moves = direct_moves(grammar, tables);
    const auto &[states, by_nonterminal, gotos, actions] = moves;

    fputs("\n  {\n", stream);
    if (has_actions(actions))
        fputs("    int yytabled;\t\t/* the action was reached from the table driver */\n", stream);
    write_direct_macros(stream, has_compact_reads(tables));
    write_table_dispatch(stream, actions);

    const Labels labels = find_labels(grammar, tables, states, gotos, actions);
    const ScannerCodes codes = case_labels(grammar, !has_compact_reads(tables));
    for (int s = 0; s < tables.state_count; ++s) write_state(stream, s, states, tables, labels, gotos, codes);
    std::set<GotoSwitch> switches;
    for (int r = 1; r <= grammar.rule_count; ++r)
        if (labels.rule_reduced[r] || actions[r])
            write_rule(out, r, labels.rule_reduced[r], actions[r], grammar, gotos[r], tables.state_count,
                       switches);
    for (GotoSwitch which : switches)
        write_goto_switch(stream, which, by_nonterminal[which.first], tables.state_count);
    write_hand_over(stream, tables, has_actions(actions));
    write_macro_ends(stream);
    fputs("  }\n", stream);
}

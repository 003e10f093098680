#include "output/ascent_code.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/direct_moves.h"
#include "output/directive_code.h"
#include "output/grammar_code.h"
#include "output/line_directives.h"

namespace {

// The names that only yyparse knows: its variables (but for yyval, yyloc,
// yyvsp, yylsp and yyerrstatus, which the action functions have), those
// of its blocks and its labels.  An action that names one, directly or
// through a macro of the grammar's C text, or that returns from yyparse,
// keeps the direct parser in the form of labels, where actions run inside
// yyparse.  (The list follows the skeleton's yyparse.)
const std::set<std::string_view> &yyparse_names() {
    static const std::set<std::string_view> names{
        "yystate",    "yyn",         "yylen",        "yytoken",      "yyrow",        "yyentry",
        "yygotobase", "yyresult",    "yychecked",    "yystacksize",  "yysslimit",    "yyshifting",
        "yyssa",      "yyvsa",       "yylsa",        "yyss",         "yyvs",         "yyls",
        "yyssp",      "yyheldval",   "yyheldloc",    "yylhs",        "yyuncovered",  "yyss1",
        "yyvs1",      "yyls1",       "yynewsize",    "yydepth",      "yybackup",     "yydefault",
        "yyreduce",   "yyshiftpush", "yyheldpush",   "yyheldpushroom", "yygrow",     "yyerrlab",
        "yyerrorlab", "yyacceptlab", "yyabortlab",   "yyexhaustedlab", "yyreturn",   "yycleanup"};
    return names;
}

// Calls visit(name) for every identifier of the C text.
template <class Visit>
void for_each_identifier(std::string_view text, Visit visit) {
    const auto starts = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    const auto goes_on = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t i = 0;
    while (i < text.size()) {
        if (!starts(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && goes_on(text[i])) ++i;
        visit(text.substr(start, i - start));
    }
}

// Whether the C text names one of the names `chosen` takes.
template <class Choice>
bool mentions_any(std::string_view text, Choice chosen) {
    bool found = false;
    for_each_identifier(text, [&](std::string_view name) { found = found || chosen(name); });
    return found;
}

bool mentions(std::string_view text, std::string_view name) {
    return mentions_any(text, [name](std::string_view each) { return each == name; });
}

// Whether the C text before the rules (where the macros that actions use
// are defined) names one of the names `chosen` takes.
template <class Choice>
bool declarations_mention(const Grammar &grammar, Choice chosen) {
    for (const DeclarationText &piece : grammar.text.declarations)
        if (mentions_any(piece.text, chosen)) return true;
    for (const CodeBlock &block : grammar.text.directives.code_blocks)
        if (mentions_any(block.text, chosen)) return true;
    return false;
}

// Whether the actions can be functions of their own.
bool actions_stand_alone(const Grammar &grammar) {
    const auto yyparse_name = [](std::string_view name) { return yyparse_names().count(name) > 0; };
    for (const RuleCode &code : grammar.text.actions)
        if (mentions(code.text, "return") || mentions_any(code.text, yyparse_name)) return false;
    return !declarations_mention(grammar, yyparse_name);
}

// The nonterminals each state has a goto on, with their targets.
std::vector<std::map<int, count_t>> state_gotos(const ParserTables &tables, const DirectMoves &moves) {
    std::vector<std::map<int, count_t>> gotos(tables.state_count);
    const int nonterminals = static_cast<int>(moves.by_nonterminal.size());
    for (int a = 0; a < nonterminals && a + 1 < static_cast<int>(tables.goto_index.size()); ++a)
        for (count_t k = tables.goto_index[a]; k < tables.goto_index[a + 1]; ++k) {
            const count_t source = tables.goto_sources[k];
            if (source >= 0 && source < tables.state_count)
                gotos[source][a] = goto_from(moves.by_nonterminal[a], source);
        }
    return gotos;
}

// The states whose functions the parse may call: where the table driver
// hands over, after a reduction (the targets of gotos), and every state a
// shift or a goto enters from those.  Only the first are called from
// yyascent_run.
struct CalledStates {
    std::vector<bool> roots;
    std::vector<bool> called;
};

CalledStates called_states(const ParserTables &tables, const DirectMoves &moves,
                           const std::vector<std::map<int, count_t>> &gotos) {
    const int n = tables.state_count;
    CalledStates result{std::vector<bool>(n), std::vector<bool>(n)};
    std::vector<int> pending;
    const auto call = [&](count_t s) {
        if (s >= 0 && s < n && s != tables.final_state && !result.called[s]) {
            result.called[s] = true;
            pending.push_back(s);
        }
    };
    for (int s = 0; s < n; ++s)
        for (const auto &each : gotos[s])
            if (each.second >= 0 && each.second < n) result.roots[each.second] = true;
    for (int s = 0; s < n; ++s)
        if (result.roots[s]) call(s);
    while (!pending.empty()) {
        const int s = pending.back();
        pending.pop_back();
        for (const auto &[action, tokens] : moves.states[s].tokens_by_action)
            if (action > 0 && action < n) call(action);
        for (const auto &each : gotos[s]) call(each.second);
    }
    return result;
}

void write_ascent_macros(FILE *out) {
    fputs("\n/* The direct parser: while no error is being recovered from and the\n"
          "   trace is off, every state below is a function.  yyd is the depth of\n"
          "   its entry on the stacks, which it keeps as the table driver does; a\n"
          "   reduction of n symbols returns n - 1 through the functions of the\n"
          "   states it pops, and the function of the state it uncovers makes the\n"
          "   goto.  Whatever else happens leaves every function, with the top of\n"
          "   the stacks recorded, for the table driver.  */\n",
          out);
    fputs("#define YYASCENT_EXIT (-1000000000)\n"
          "#ifndef YYASCENT_DEPTH\n"
          "# define YYASCENT_DEPTH 2000\t/* the most functions called at once */\n"
          "#endif\n"
          "enum { YYASCENT_TABLE, YYASCENT_ACCEPT, YYASCENT_ABORT, YYASCENT_ERROR };\n"
          "struct yyascent\n"
          "{\n"
          "  YYSTATE_TYPE *yyss;\n"
          "  YYSTYPE *yyvs;\n"
          "  YYLTYPE *yyls;\n"
          "  int yyroom;\t\t\t/* the last entry of the stacks */\n"
          "  int yylimit;\t\t\t/* the deepest entry a push may follow */\n"
          "  int yytop;\t\t\t/* on leaving: the top entry */\n"
          "  int yyexit;\t\t\t/* on leaving: where the table driver goes on */\n"
          "  int yylength;\t\t\t/* on YYERROR: the rule's length */\n"
          "  int yylhs;\t\t\t/* the left-hand side of the rule just reduced */\n"
          "  int yyerrstatus;\t\t/* 0: no error is being recovered from */\n"
          "#if YYERROR_VERBOSE\n"
          "  int yychecked;\n"
          "#endif\n"
          "};\n"
          "/* The parse under way; yyparse keeps the one it interrupts, for an\n"
          "   action that parses in turn.  */\n"
          "static struct yyascent yyascent_now;\n",
          out);
    fputs("#if YYDEBUG\n#define YYASCENT_TRACING (yydebug != 0)\n"
          "#define YYASCENT_TRACE_READ() yytrace_read(yychar, yyinternal_token(yychar), yyascent_now.yyss[yyd], &yylval)\n"
          "#define YYASCENT_TRACE_STACK(yytop) yytrace_stack(yyascent_now.yyss, yyascent_now.yyss + (yytop))\n"
          "#else\n#define YYASCENT_TRACING 0\n"
          "#define YYASCENT_TRACE_READ() ((void) 0)\n#define YYASCENT_TRACE_STACK(yytop) ((void) 0)\n#endif\n",
          out);
    fputs("#define YYASCENT_LEAVE(yytopmost) \\\n"
          "  do { \\\n"
          "    yyascent_now.yytop = (yytopmost); \\\n"
          "    return YYASCENT_EXIT; \\\n"
          "  } while (0)\n",
          out);
    fputs("#if YYERROR_VERBOSE\n#define YYASCENT_UNCHECK() (yyascent_now.yychecked = 0)\n"
          "#define YYASCENT_CHECK() \\\n"
          "  do { \\\n"
          "    if (yychar != YYEMPTY && !yyascent_now.yychecked) \\\n"
          "      { \\\n"
          "\tif (yytoken_shifts(yyascent_now.yyss, yyascent_now.yyss + yyd, yyinternal_token(yychar)) == 0) \\\n"
          "\t  YYASCENT_LEAVE(yyd); \\\n"
          "\tyyascent_now.yychecked = 1; \\\n"
          "      } \\\n"
          "  } while (0)\n"
          "#else\n#define YYASCENT_UNCHECK() ((void) 0)\n#define YYASCENT_CHECK() ((void) yyd)\n#endif\n",
          out);
    // The read: the translation of the token is left to what needs it,
    // the table driver and the messages.
    fputs("#define YYASCENT_READ() \\\n"
          "  do { \\\n"
          "    yychar = YYLEX; \\\n"
          "    YYASCENT_UNCHECK(); \\\n"
          "    if (YYUNLIKELY(yychar < 0)) \\\n"
          "      yychar = YYEOI; \\\n"
          "    if (YYASCENT_TRACING) \\\n"
          "      { \\\n"
          "\tYYASCENT_TRACE_READ(); \\\n"
          "\tYYASCENT_LEAVE(yyd); \\\n"
          "      } \\\n"
          "  } while (0)\n",
          out);
    write_location_copy(out, "YYASCENT_COPY_LLOC");
    // The shift of the look-ahead into yytarget, and the push of the state
    // that a goto enters, which its function makes, over the value and
    // location that the rule reduced left in its entry.
    fputs("#define YYASCENT_SHIFT(yytarget) \\\n"
          "  do { \\\n"
          "    if (YYUNLIKELY(yyd >= yyascent_now.yylimit)) \\\n"
          "      YYASCENT_LEAVE(yyd); \\\n"
          "    YYASCENT_UNCHECK(); \\\n"
          "    yyascent_now.yyss[yyd + 1] = (YYSTATE_TYPE) (yytarget); \\\n"
          "    yyascent_now.yyvs[yyd + 1] = yylval; \\\n"
          "    YYASCENT_COPY_LLOC(yyascent_now.yyls[yyd + 1]); \\\n"
          "    YYASCENT_CALL(yytarget); \\\n"
          "  } while (0)\n"
          // A state that only shifts pushes the look-ahead's value and
          // location before it looks at the token, so that every shift
          // shares one copy; the entry above the top is free until then.
          "#define YYASCENT_PUSH_LOOKAHEAD() \\\n"
          "  do { \\\n"
          "    if (YYUNLIKELY(yyd >= yyascent_now.yylimit)) \\\n"
          "      YYASCENT_LEAVE(yyd); \\\n"
          "    yyascent_now.yyvs[yyd + 1] = yylval; \\\n"
          "    YYASCENT_COPY_LLOC(yyascent_now.yyls[yyd + 1]); \\\n"
          "  } while (0)\n"
          "#define YYASCENT_SHIFT_PUSHED(yytarget) \\\n"
          "  do { \\\n"
          "    YYASCENT_UNCHECK(); \\\n"
          "    yyascent_now.yyss[yyd + 1] = (YYSTATE_TYPE) (yytarget); \\\n"
          "    YYASCENT_CALL(yytarget); \\\n"
          "  } while (0)\n"
          "#define YYASCENT_ENTER_RULE(yystate) \\\n"
          "  do { \\\n"
          "    yyascent_now.yyss[yyd] = (YYSTATE_TYPE) (yystate); \\\n"
          "    if (YYASCENT_TRACING) \\\n"
          "      { \\\n"
          "\tYYASCENT_TRACE_STACK(yyd); \\\n"
          "\tYYASCENT_LEAVE(yyd); \\\n"
          "      } \\\n"
          "  } while (0)\n"
          "#define YYASCENT_CALL(yytarget) (yyn = yyascent_##yytarget(yyd + 1))\n"
          "#define YYASCENT_STOP(yywhy, yylen) \\\n"
          "  do { \\\n"
          "    yyascent_now.yyexit = (yywhy); \\\n"
          "    yyascent_now.yylength = (yylen); \\\n"
          "    YYASCENT_LEAVE(yyd); \\\n"
          "  } while (0)\n",
          out);
}

// The actions, each a function that both drivers call, with the names of
// the action text bound to its arguments, and YYACCEPT, YYABORT and
// YYERROR as the codes it returns.
void write_action_functions(OutputText &text, const Grammar &grammar, const std::vector<const RuleCode *> &actions) {
    FILE *out = text.stream();
    if (!has_actions(actions)) return;
    fputs("\n#define yyval (*yyvalp)\n#define yyloc (*yylocp)\n#define yyerrstatus (*yyerrstatusp)\n"
          "#undef YYACCEPT\n#undef YYABORT\n#undef YYERROR\n"
          "#define YYACCEPT return YYASCENT_ACCEPT\n#define YYABORT return YYASCENT_ABORT\n"
          "#define YYERROR return YYASCENT_ERROR\n",
          out);
    for (size_t r = 1; r < actions.size(); ++r) {
        if (!actions[r]) continue;
        fprintf(out,
                "\nstatic int\nyyaction_%zu(YYSTYPE *yyvsp, YYLTYPE *yylsp, YYSTYPE *yyvalp, YYLTYPE *yylocp,\n"
                "\t    int *yyerrstatusp)\n{\n"
                "  (void) yyvsp;\n  (void) yylsp;\n  (void) yyvalp;\n  (void) yylocp;\n  (void) yyerrstatusp;\n"
                "  switch (%zu) {",
                r, r);
        write_case_arm(text, *actions[r], grammar.source.file_name);
        fputs("\n  }\n  return 0;\n}\n", out);
        write_line_directive_back(text);
    }
    fputs("#undef yyval\n#undef yyloc\n#undef yyerrstatus\n"
          "#undef YYACCEPT\n#undef YYABORT\n#undef YYERROR\n"
          "#define YYACCEPT\tgoto yyacceptlab\n#define YYABORT\t\tgoto yyabortlab\n"
          "#define YYERROR\t\tgoto yyerrorlab\n",
          out);
}

// The rule's location made where it goes, in the entry of its first
// symbol (an empty rule's in the entry above), as the table driver makes
// it: a rule of one symbol keeps that symbol's.
void write_location_in_place(FILE *out, int length) {
    if (length > 1) {
        fprintf(out,
                "\t  yylsp[%d].last_line = yylsp[0].last_line;\n"
                "\t  yylsp[%d].last_column = yylsp[0].last_column;\n",
                1 - length, 1 - length);
    } else if (length == 0) {
        fputs("\t  yylsp[1] = yylsp[0];\n"
              "\t  yylsp[1].first_line = yylsp[1].last_line;\n"
              "\t  yylsp[1].first_column = yylsp[1].last_column;\n",
              out);
    }
}

struct AscentContext {
    const Grammar &grammar;
    const ParserTables &tables;
    const DirectMoves &moves;
    const std::vector<std::map<int, count_t>> &gotos;
    const ScannerCodes &codes;
    const CalledStates &states;
    bool macros_name_yyloc;  // a macro of the grammar's may stand for @$
};

// The reduction by `rule` in `state`: the value and location made as the
// table driver makes them, the action, and then, for a rule of n symbols,
// the value and location stored in the entry of the first and n - 1
// returned; an empty rule's stored above the state, which makes its goto.
// The entry that takes a rule's value and location, from the top: that of
// its first symbol, or for an empty rule the one above.
int rule_entry(int length) { return length == 0 ? 1 : 1 - length; }

// The reduction's locals and its value and location before the action.
// An action that leaves the location alone finds it made in place, in the
// entry that takes the rule's; one that may set it gets a copy, as in the
// table driver, so that @1 keeps its own while it does.
void write_reduction_start(FILE *out, int length, bool action, bool located) {
    const bool valued = action || length == 0;  // the value is made here
    if (valued) fputs("\t  YYSTYPE *const yyvsp = yyascent_now.yyvs + yyd;\n", out);
    if (action || length != 1) fputs("\t  YYLTYPE *const yylsp = yyascent_now.yyls + yyd;\n", out);
    if (valued) fputs("\t  YYSTYPE yyval;\n", out);
    if (located) fputs("\t  YYLTYPE yyloc;\n", out);
    fputs("\t  YYASCENT_CHECK();\n", out);
    if (length == 0) fputs("\t  if (YYUNLIKELY(yyd >= yyascent_now.yylimit))\n\t    YYASCENT_LEAVE(yyd);\n", out);
    if (located) {
        write_rule_defaults(out, length);
        return;
    }
    if (length == 0)
        fputs("\t  memset(&yyval, 0, sizeof yyval);\n", out);
    else if (action)
        fprintf(out, "\t  yyval = yyvsp[%d];\n", 1 - length);
    write_location_in_place(out, length);
}

// The call of the action, which may stop the parse.
void write_action_call(FILE *out, count_t rule, int length, bool located) {
    const std::string location = located ? "&yyloc" : "&yylsp[" + std::to_string(rule_entry(length)) + "]";
    fprintf(out,
            "\t  yyn = yyaction_%d(yyvsp, yylsp, &yyval, %s, &yyascent_now.yyerrstatus);\n"
            "\t  if (YYUNLIKELY(yyn != 0))\n\t    YYASCENT_STOP(yyn, %d);\n",
            rule, location.c_str(), length);
}

// The reduction by `rule` in `state`: the value and location stored in
// their entry, then for a rule of n symbols n - 1 returned; an empty
// rule's function makes its goto itself.
void write_reduction(FILE *out, const AscentContext &c, int state, count_t rule) {
    const int length = rule_length(c.grammar, rule);
    const int lhs = c.grammar.rule_lhs[rule] - c.grammar.token_count;
    const RuleCode *action = c.moves.actions[rule];
    const bool located = action && (c.macros_name_yyloc || mentions(action->text, "yyloc"));
    fputs("\t{\n", out);
    write_reduction_start(out, length, action != nullptr, located);
    if (action) write_action_call(out, rule, length, located);
    if (action || length == 0) fprintf(out, "\t  yyvsp[%d] = yyval;\n", rule_entry(length));
    if (located) fprintf(out, "\t  yylsp[%d] = yyloc;\n", rule_entry(length));
    if (length > 0) {
        fprintf(out, "\t  yyascent_now.yylhs = %d;\n\t  return %d;\n\t}\n", lhs, length - 1);
        return;
    }
    const auto target = c.gotos[state].find(lhs);
    if (target == c.gotos[state].end() || target->second < 0)
        fputs("\t  YYASCENT_LEAVE(yyd);\n", out);
    else
        fprintf(out, "\t  YYASCENT_CALL(%d);\n", target->second);
    fputs("\t}\n\tbreak;\n", out);
}

// The shift of a token into `target`; end of input into YYFINAL
// completes the parse.  `pushed`: the look-ahead's value and location are
// on the stacks already.
void write_shift(FILE *out, const AscentContext &c, count_t target, bool end, bool pushed) {
    if (end && target == c.tables.final_state)
        fputs("\tYYASCENT_STOP(YYASCENT_ACCEPT, 0);\n", out);
    else
        fprintf(out, "\tYYASCENT_SHIFT%s(%d);\n\tbreak;\n", pushed ? "_PUSHED" : "", target);
}

// Whether the state's row only shifts (or accepts), and some shift calls
// the next state's function.
bool only_shifts(const AscentContext &c, int state) {
    const StateMoves &moves = c.moves.states[state];
    if (moves.default_rule > 0) return false;
    bool calls = false;
    for (const auto &[action, tokens] : moves.tokens_by_action) {
        if (action <= 0 || action >= c.tables.state_count) return false;
        if (action != c.tables.final_state) calls = true;
    }
    return calls;
}

void write_arm(FILE *out, const AscentContext &c, int state, const TokenMove &arm, bool pushed) {
    if (arm.action > 0 && arm.action < c.tables.state_count)
        write_shift(out, c, arm.action, arm.end, pushed);
    else if (arm.action < 0 && arm.action != flag_entry)
        write_reduction(out, c, state, -arm.action);
    else
        fputs("\tYYASCENT_LEAVE(yyd);\n", out);
}

void write_default(FILE *out, const AscentContext &c, int state) {
    const count_t rule = c.moves.states[state].default_rule;
    if (rule > 0)
        write_reduction(out, c, state, rule);
    else
        fputs("\tYYASCENT_LEAVE(yyd);\n", out);
}

// The switch on `on` over `codes` (a run of the ascending numbers); every
// other number goes to yyother.
void write_small_switch(FILE *out, const AscentContext &c, int state, const std::vector<TokenMove> &arms,
                        std::span<const CaseNumber> codes, bool pushed, const char *on) {
    fprintf(out, "  switch (%s)\n    {\n", on);
    for (size_t a = 0; a < arms.size(); ++a)
        if (write_case_labels(out, codes, a)) write_arm(out, c, state, arms[a], pushed);
    fputs("      default:\n\tgoto yyother;\n    }\n", out);
}

// The state's moves on the token in `on`.
void write_moves(FILE *out, const AscentContext &c, int state, bool pushed, const char *on) {
    const std::vector<TokenMove> arms = token_moves(c.moves.states[state], c.tables, c.codes);
    const std::vector<CaseNumber> codes = case_numbers(arms);
    if (codes.size() <= small_switch_numbers) {
        fprintf(out, "  switch (%s)\n    {\n", on);
        for (const TokenMove &arm : arms) {
            for (count_t code : arm.codes) fprintf(out, "      case %d:\n", code);
            write_arm(out, c, state, arm, pushed);
        }
        fputs("      default:\n", out);
        write_default(out, c, state);
        fputs("    }\n", out);
        return;
    }
    write_split_switch(out, on, codes, [&](std::span<const CaseNumber> part) {
        write_small_switch(out, c, state, arms, part, pushed, on);
    });
    // What no case takes, once; its reduction's break leaves the switch (0).
    fputs("  if (0)\n    {\n    yyother:\n      switch (0)\n\t{\n\tdefault:\n", out);
    write_default(out, c, state);
    fputs("\t}\n    }\n", out);
}

// The gotos after a reduction that popped the states above this one.
void write_goto_loop(FILE *out, const std::map<int, count_t> &gotos) {
    std::map<int, count_t> targets;
    for (const auto &[lhs, target] : gotos)
        if (target >= 0) targets[lhs] = target;
    if (targets.empty()) return;
    if (targets.size() == 1) {
        fprintf(out, "  while (yyn == 0)\n    YYASCENT_CALL(%d);\n", targets.begin()->second);
        return;
    }
    fputs("  while (yyn == 0)\n    switch (yyascent_now.yylhs)\n      {\n", out);
    for (const auto &[lhs, target] : targets) fprintf(out, "      case %d:\n\tYYASCENT_CALL(%d);\n\tbreak;\n", lhs, target);
    fputs("      default:\n\tYYASCENT_LEAVE(yyd);\n      }\n", out);
}

// What a state's function does besides reading: calls (a shift or a
// goto), and actions, whose code comes back in yyn as the calls' counts do.
struct FunctionNeeds {
    bool calls = false;
    bool actions = false;
};

FunctionNeeds function_needs(const AscentContext &c, int state) {
    const StateMoves &moves = c.moves.states[state];
    FunctionNeeds needs;
    auto reduces = [&](count_t rule) {
        if (c.moves.actions[rule]) needs.actions = true;
        if (rule_length(c.grammar, rule) == 0) needs.calls = true;
    };
    for (const auto &[action, tokens] : moves.tokens_by_action) {
        if (action > 0 && action < c.tables.state_count)
            needs.calls = needs.calls || action != c.tables.final_state;
        else if (action < 0 && action != flag_entry)
            reduces(-action);
    }
    if (moves.default_rule > 0) reduces(moves.default_rule);
    for (const auto &each : c.gotos[state])
        if (each.second >= 0) needs.calls = true;
    return needs;
}

// The push of a state that a goto enters; a shift makes its own, and
// clears the look-ahead but for end of input.
void write_entry(FILE *out, const AscentContext &c, int state) {
    const count_t symbol = state < static_cast<int>(c.tables.state_symbols.size()) ? c.tables.state_symbols[state] : 0;
    if (symbol >= c.grammar.token_count)
        fprintf(out, "  YYASCENT_ENTER_RULE(%d);\n", state);
    else if (symbol != 0)
        fputs("  yychar = YYEMPTY;\n", out);
}

void write_state_function(FILE *out, const AscentContext &c, int state) {
    const StateMoves &moves = c.moves.states[state];
    const FunctionNeeds needs = function_needs(c, state);
    fprintf(out, "\nstatic int\nyyascent_%d(int yyd)\n{\n", state);
    if (moves.has_row && only_shifts(c, state))
        fputs("  int yyn;\n  int yyc;\n\n", out);
    else if (needs.calls || needs.actions)
        fputs("  int yyn;\n\n", out);
    write_entry(out, c, state);
    if (moves.has_row) {
        // The token is switched on as read: the pushes may store to where
        // yychar is, for all the compiler knows.
        const bool pushed = only_shifts(c, state);
        fputs("  if (yychar == YYEMPTY)\n    YYASCENT_READ();\n", out);
        if (pushed) fputs("  yyc = yychar;\n  YYASCENT_PUSH_LOOKAHEAD();\n", out);
        write_moves(out, c, state, pushed, pushed ? "yyc" : "yychar");
    } else if (moves.default_rule > 0) {
        fputs("  switch (0)\n    {\n    default:\n", out);
        write_reduction(out, c, state, moves.default_rule);
        fputs("    }\n", out);
    } else {
        fputs("  YYASCENT_LEAVE(yyd);\n", out);
    }
    write_goto_loop(out, c.gotos[state]);
    if (needs.calls) fputs("  return yyn - 1;\n", out);
    fputs("}\n", out);
}

// The bottom of the calls: the function of the state on top, and after a
// reduction that pops it, the goto from the tables and the function of
// its target, until the functions leave.
void write_ascent_run(FILE *out, const AscentContext &c) {
    fputs("\n/* The goto on nonterminal yylhs from state yyfrom, as the table driver\n"
          "   finds it.  */\n"
          "static int\nyyascent_goto(int yylhs, int yyfrom)\n{\n"
          "  long yyn = yypgoto[yylhs] + yyfrom;\n\n"
          "  if ((unsigned long) yyn <= YYLAST && yycheck[yyn] == yyfrom)\n"
          "    return yytable[yyn];\n"
          "  return yydefgoto[yylhs];\n}\n",
          out);
    fputs("\nstatic void\nyyascent_run(int yyd)\n{\n  int yyn;\n\n  for (;;)\n    {\n"
          "      /* Pushes go up to the end of the stacks, and at most\n"
          "\t YYASCENT_DEPTH calls deep from here.  */\n"
          "      yyascent_now.yylimit = yyascent_now.yyroom - yyd > YYASCENT_DEPTH\n"
          "\t? yyd + YYASCENT_DEPTH : yyascent_now.yyroom;\n"
          "      switch (yyascent_now.yyss[yyd])\n\t{\n",
          out);
    for (int s = 0; s < c.tables.state_count; ++s)
        if (c.states.roots[s]) fprintf(out, "\tcase %d: yyn = yyascent_%d(yyd); break;\n", s, s);
    fputs("\tdefault: yyn = YYASCENT_EXIT; yyascent_now.yytop = yyd; break;\n\t}\n"
          "      if (yyn < 0)\n\treturn;\n"
          "      /* The reduction popped this entry and yyn below it; the entry of\n"
          "\t its left-hand side holds its value and location already.  */\n"
          "      yyd -= yyn;\n"
          "      yyascent_now.yyss[yyd] = (YYSTATE_TYPE) yyascent_goto(yyascent_now.yylhs, yyascent_now.yyss[yyd - 1]);\n"
          "    }\n}\n",
          out);
}

}  // namespace

bool has_ascent_form(const Grammar &grammar, const ParserTables &tables) {
    if (has_compact_reads(tables) || grammar.pure_parser_flag || has_destructors(grammar)) return false;
    if (!grammar.text.directives.parse_params.empty() || !grammar.text.directives.lex_params.empty()) return false;
    return actions_stand_alone(grammar);
}

void write_ascent_functions(OutputText &out, const Grammar &grammar, const ParserTables &tables) {
    FILE *stream = out.stream();
    const DirectMoves moves = direct_moves(grammar, tables);
    const std::vector<std::map<int, count_t>> gotos = state_gotos(tables, moves);
    const ScannerCodes codes = case_labels(grammar, true);
    const CalledStates called = called_states(tables, moves, gotos);
    const bool macros_name_yyloc = declarations_mention(grammar, [](std::string_view name) { return name == "yyloc"; });
    const AscentContext context{grammar, tables, moves, gotos, codes, called, macros_name_yyloc};
    write_ascent_macros(stream);
    write_action_functions(out, grammar, moves.actions);
    fputs("\n", stream);
    for (int s = 0; s < tables.state_count; ++s)
        if (called.called[s]) fprintf(stream, "static int yyascent_%d(int);\n", s);
    for (int s = 0; s < tables.state_count; ++s)
        if (called.called[s]) write_state_function(stream, context, s);
    write_ascent_run(stream, context);
    fputs("\n", stream);
}

void write_ascent_code(OutputText &out, const Grammar &grammar) {
    FILE *stream = out.stream();
    std::vector<int> with_action;
    for (const RuleCode &code : grammar.text.actions)
        if (code.case_number > 0 && code.case_number <= grammar.rule_count) with_action.push_back(code.case_number);
    fputs("\n  {\n    struct yyascent yyascent;\n    int yyexit = 0;\n\n", stream);
    if (!with_action.empty()) {
        fputs("    switch (yyn)\n      {\n", stream);
        for (int r : with_action)
            fprintf(stream, "      case %d:\n\tyyexit = yyaction_%d(yyvsp, yylsp, &yyval, &yyloc, &yyerrstatus);\n\tbreak;\n",
                    r, r);
        fputs("      default:\n\tbreak;\n      }\n"
              "    switch (yyexit)\n      {\n"
              "      case YYASCENT_ACCEPT: goto yyacceptlab;\n"
              "      case YYASCENT_ABORT: goto yyabortlab;\n"
              "      case YYASCENT_ERROR: goto yyerrorlab;\n"
              "      default: break;\n      }\n",
              stream);
    }
    // After a reduction of the table driver, the state functions take over
    // when they can: the reduction's push is made here.  The parse that an
    // action of another parse may have started waits in yyascent.
    fputs("    if (yyerrstatus == 0 && !YYASCENT_TRACING && yyssp - yylen < yysslimit)\n"
          "      {\n"
          "\tyyssp -= yylen;\n\tyyvsp -= yylen;\n\tyylsp -= yylen;\n"
          "\t*++yyssp = (YYSTATE_TYPE) yystate;\n\t*++yyvsp = yyval;\n\t*++yylsp = yyloc;\n"
          "\tyyascent = yyascent_now;\n"
          "\tyyascent_now.yyss = yyss;\n\tyyascent_now.yyvs = yyvs;\n\tyyascent_now.yyls = yyls;\n"
          "\tyyascent_now.yyroom = (int) (yysslimit - yyss);\n"
          "\tyyascent_now.yyexit = YYASCENT_TABLE;\n\tyyascent_now.yyerrstatus = 0;\n"
          "#if YYERROR_VERBOSE\n\tyyascent_now.yychecked = yychecked;\n#endif\n"
          "\tyyascent_run((int) (yyssp - yyss));\n"
          "\tyyssp = yyss + yyascent_now.yytop;\n\tyyvsp = yyvs + yyascent_now.yytop;\n"
          "\tyylsp = yyls + yyascent_now.yytop;\n"
          "\tif (yychar != YYEMPTY)\n\t  yytoken = yyinternal_token(yychar);\n"
          "#if YYERROR_VERBOSE\n\tyychecked = yyascent_now.yychecked;\n#endif\n"
          "\tyyexit = yyascent_now.yyexit;\n\tif (yyexit == YYASCENT_ERROR)\n\t  yylen = yyascent_now.yylength;\n"
          "\tyyascent_now = yyascent;\n"
          "\tswitch (yyexit)\n\t  {\n"
          "\t  case YYASCENT_ACCEPT: goto yyacceptlab;\n"
          "\t  case YYASCENT_ABORT: goto yyabortlab;\n"
          "\t  case YYASCENT_ERROR: goto yyerrorlab;\n"
          "\t  default: break;\n\t  }\n"
          "\tyystate = *yyssp;\n\tyyrow = yypact[yystate];\n\tgoto yybackup;\n"
          "      }\n  }\n",
          stream);
    for (const char *name : {"YYASCENT_TRACING", "YYASCENT_TRACE_READ", "YYASCENT_TRACE_STACK", "YYASCENT_LEAVE",
                             "YYASCENT_UNCHECK", "YYASCENT_CHECK", "YYASCENT_READ", "YYASCENT_COPY_LLOC",
                             "YYASCENT_SHIFT", "YYASCENT_ENTER_RULE", "YYASCENT_CALL",
                             "YYASCENT_STOP"})
        fprintf(stream, "#undef %s\n", name);
}

/*
 * Checks the examples of a conflict report against the grammar they are meant for.
 * read_example_blocks cuts the report into blocks; check_example_block tests the layout of a
 * block, then hands each form to a new FormChecker. That one reads the form into nested groups,
 * proves the brackets from the inside out with an Earley recognizer, and last proves the whole
 * line from the start symbol. Rules are numbered from 1 throughout. Problems in a block or form
 * come back as text, the empty string meaning none, while a rule without its colon throws.
 */
#include "support/sentential_forms.h"

#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace test_support {

FormGrammar form_grammar(const std::vector<std::string> &rules) {
    FormGrammar grammar;
    // Entry 0 is a filler, so that the index of a rule is its number and the first rule is 1.
    grammar.lhs.emplace_back();
    grammar.rhs.emplace_back();
    for (const std::string &text : rules) {
        std::istringstream words(text);
        std::string lhs, colon, word;
        words >> lhs >> colon;
        if (colon != ":") throw std::invalid_argument("rule needs 'lhs :' : " + text);
        std::vector<std::string> rhs;
        while (words >> word) rhs.push_back(word);
        grammar.lhs.push_back(lhs);
        grammar.rhs.push_back(rhs);
    }
    grammar.start = grammar.lhs.size() > 1 ? grammar.lhs[1] : "";
    return grammar;
}

namespace {

std::vector<std::string> split_words(const std::string &text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// A literal may itself hold a bracket: ']' ends in a quote and is a whole word, while ']'] is that
// word followed by one closing bracket.
bool is_literal(const std::string &word) {
    return word.size() >= 3 && word.front() == '\'' && word.back() == '\'';
}

// A form read into bracketed groups.  Group 0 is the whole line; an item
// is a word, or (with an empty word) the group numbered `group`.
struct Item {
    std::string word;
    int group = -1;
};
struct Groups {
    std::vector<std::vector<Item>> items;
    std::vector<std::string> names;  // per group: the nonterminal its bracket names
    std::string error;
};

// In [s: a . [t: b]] $ group 0 holds group 1 and $, group 1 (s) holds a, the dot and group 2, and
// group 2 (t) holds b. The open stack has the innermost unclosed group on top; group 0 stays at
// its bottom and cannot be closed.
Groups read_groups(const std::string &form) {
    Groups groups;
    groups.items.emplace_back();
    groups.names.emplace_back();
    std::vector<int> open = {0};
    for (std::string word : split_words(form)) {
        if (!word.empty() && word.front() == '[') {
            word.erase(0, 1);
            const int group = static_cast<int>(groups.items.size());
            groups.items.emplace_back();
            groups.names.emplace_back();
            groups.items[open.back()].push_back({"", group});
            open.push_back(group);
            if (word.size() < 2 || word.back() != ':' || is_literal(word)) {
                groups.error = "a bracket without a name in \"" + form + "\"";
                return groups;
            }
            word.pop_back();
            groups.names[group] = word;
            continue;
        }
        int closing = 0;
        // One word can close several groups, as b]] closes two. The brackets are only counted
        // here, because the word must be stored in the innermost group before that group is
        // closed.
        while (!word.empty() && word.back() == ']' && !is_literal(word)) {
            word.pop_back();
            ++closing;
        }
        // A lone ] is refused, so a phrase with nothing in it can only be written around the dot,
        // as [t: .].
        if (word.empty()) {
            groups.error = "a bracket without a word in \"" + form + "\"";
            return groups;
        }
        groups.items[open.back()].push_back({word, -1});
        for (; closing > 0; --closing) {
            if (open.size() == 1) {
                groups.error = "unbalanced ']' in \"" + form + "\"";
                return groups;
            }
            open.pop_back();
        }
    }
    if (open.size() != 1) groups.error = "unbalanced '[' in \"" + form + "\"";
    return groups;
}

// Checks one form against the grammar's rules with an Earley recognizer
// whose input items are sets of symbols: a word of the form stands for its
// symbol, a bracketed group for the nonterminal its bracket names, which
// must have a rule that derives the group.
class FormChecker {
public:
    explicit FormChecker(const FormGrammar &grammar) : grammar_(grammar) {
        for (size_t r = 1; r < grammar.lhs.size(); ++r) nonterminals_.insert(id(grammar.lhs[r]));
        for (size_t r = 1; r < grammar.lhs.size(); ++r) {
            std::vector<int> rhs;
            for (const std::string &name : grammar.rhs[r]) rhs.push_back(id(name));
            rules_.push_back({id(grammar.lhs[r]), rhs});
        }
        for (bool changed = true; changed;) {
            changed = false;
            for (const auto &[lhs, rhs] : rules_) {
                if (nullable_.count(lhs)) continue;
                bool all = true;
                for (int symbol : rhs) all = all && nullable_.count(symbol) != 0;
                if (all) changed = nullable_.insert(lhs).second || changed;
            }
        }
    }

    // `action` is "" for a plain example, "shift" or "reduce N".
    std::string check(const std::string &form, const std::string &token, const std::string &action) {
        const std::string where = " in \"" + form + "\"";
        const Groups groups = read_groups(form);
        if (!groups.error.empty()) return groups.error;
        // This points at a local, so whatever reads groups_ may run only within this call. error_
        // is not cleared between calls either, so each form needs a checker of its own.
        groups_ = &groups;

        // The dot, the word after it and the groups they stand in.
        int dots = 0, dot_group = -1, token_group = -1;
        bool dot_last_in_group = false, after_dot = false;
        std::string next_word;
        // The word after the dot is looked for in reading order, across brackets: in [s: a . [t:
        // b]] it is b, and token_group is the group of t although the dot stands in that of s.
        walk(0, [&](int group, size_t position) {
            const std::string &word = groups.items[group][position].word;
            if (word == ".") {
                ++dots;
                dot_group = group;
                dot_last_in_group = position + 1 == groups.items[group].size();
                after_dot = true;
            } else if (after_dot) {
                next_word = word;
                token_group = group;
                after_dot = false;
            }
        });
        if (dots != 1) return "not exactly one dot" + where;
        if (next_word != token) return "the word after the dot is not " + token + where;
        if (token == "$" && split_words(without_brackets(form)).back() != "$")
            return "$ is not at the end" + where;

        special_group_ = -1;
        special_rule_ = 0;
        if (action.rfind("reduce ", 0) == 0) {
            // std::stoi stops at the space after the number, so the action may carry its rule
            // text, as in reduce 3 (a: X).
            special_rule_ = std::stoi(action.substr(7));
            if (special_rule_ < 1 || special_rule_ >= static_cast<int>(grammar_.lhs.size()))
                return "no rule " + action.substr(7) + where;
            // A rule is reduced once its whole right-hand side has been read, so the dot must be
            // the last item of the bracket that stands for it.
            if (dot_group <= 0 || !dot_last_in_group)
                return "the dot does not end a bracketed phrase" + where;
            special_group_ = dot_group;
        } else if (action == "shift" && token == "$") {
            // Accepting: the input is one phrase of the start symbol.
            if (form != grammar_.start + " . $") return "accepting, but not the start symbol" + where;
        } else if (action == "shift") {
            if (token_group <= 0) return "the token is in no bracketed phrase" + where;
            special_group_ = token_group;
        }
        token_ = token;
        shift_ = action == "shift";

        std::vector<std::set<int>> top;
        if (!content(0, top, nullptr)) return error_ + where;
        // The end marker belongs to no phrase. It is known to be the last word, so it is the last
        // item here and has to go before the start symbol is tried on the rest.
        if (token == "$") top.pop_back();
        if (!derives_sequence({id(grammar_.start)}, top))
            return "the start symbol does not derive it" + where;
        return "";
    }

private:
    // A known name keeps its number and a new one gets the next free number, the size being read
    // before the insertion.
    int id(const std::string &name) {
        auto [place, added] = ids_.emplace(name, static_cast<int>(ids_.size()));
        return place->second;
    }

    template <class Visit>
    void walk(int group, Visit visit) const {
        // visit is copied at each level, so it has to keep what it finds through references.
        for (size_t k = 0; k < groups_->items[group].size(); ++k) {
            const Item &item = groups_->items[group][k];
            if (item.group >= 0)
                walk(item.group, visit);
            else
                visit(group, k);
        }
    }

    // The input items of a group: one symbol set per word or group, the
    // dot left out.  `split` (for the group a shift brackets innermost)
    // gets the position of the word after the dot among them.
    bool content(int group, std::vector<std::set<int>> &items, int *split) {
        bool after_dot = false;
        for (const Item &item : groups_->items[group]) {
            if (item.group >= 0) {
                std::set<int> symbols = group_symbols(item.group);
                if (symbols.empty()) {
                    if (error_.empty()) error_ = "a bracketed phrase is no phrase of the grammar";
                    return false;
                }
                items.push_back(symbols);
            } else if (item.word == ".") {
                after_dot = true;
            } else {
                // Only a word that follows the dot at this level sets the split. With the dot in
                // another group it stays -1, which group_symbols reports as an error.
                if (split && after_dot && *split < 0) *split = static_cast<int>(items.size());
                if (item.word != "$" && !ids_.count(item.word)) {
                    error_ = "unknown symbol " + item.word;
                    return false;
                }
                // A $ that is no symbol of the rules gets -1, a number id() never gives, so a
                // bracket drawn around it matches no rule.
                items.push_back({ids_.count(item.word) ? ids_.at(item.word) : -1});
            }
        }
        return true;
    }

    // The symbols that can stand for a bracketed group: the left-hand side
    // of each rule whose right-hand side derives the group's content.
    std::set<int> group_symbols(int group) {
        std::vector<std::set<int>> items;
        int split = -1;
        const bool special = group == special_group_;
        if (!content(group, items, special && shift_ ? &split : nullptr)) return {};
        if (special && shift_ && split < 0) {
            error_ = "the dot is not in the shifting phrase";
            return {};
        }
        std::set<int> symbols = candidate_symbols(group, items, split);
        const std::string &name = groups_->names[group];
        // The same content may fit rules of several left-hand sides. Only the one the bracket
        // names counts, and the enclosing group sees just that symbol.
        if (!ids_.count(name) || !symbols.count(ids_.at(name))) {
            if (error_.empty()) error_ = "the bracket named " + name + " holds no phrase of " + name;
            return {};
        }
        return {ids_.at(name)};
    }

    std::set<int> candidate_symbols(int group, const std::vector<std::set<int>> &items, int split) {
        const bool special = group == special_group_;
        std::set<int> symbols;
        // A reduced phrase must match its rule symbol for symbol, with no further derivation. For
        // e : e '+' e the phrase [e: e '+' [e: e '*' e] .] has three items and fits; without the
        // inner brackets it has five and is refused, even where e derives it.
        if (special && special_rule_ > 0) {
            const auto &[lhs, rhs] = rules_[special_rule_ - 1];
            bool exact = rhs.size() == items.size();
            for (size_t k = 0; exact && k < rhs.size(); ++k)
                exact = items[k].size() == 1 && *items[k].begin() == rhs[k];
            if (!exact) error_ = "the reduced phrase is not the right-hand side of its rule";
            if (exact) symbols.insert(lhs);
            return symbols;
        }
        for (const auto &[lhs, rhs] : rules_) {
            if (!special) {
                if (derives_sequence(rhs, items)) symbols.insert(lhs);
                continue;
            }
            // The token must be one of the rule's own symbols.
            const std::vector<std::set<int>> before(items.begin(), items.begin() + split);
            const std::vector<std::set<int>> after(items.begin() + split + 1, items.end());
            // In [e: e '+' e . '*' e] the split is 3, so before is e '+' e and after is e. The
            // rule e : e '*' e has the token at k = 1 and its two outer symbols derive the two
            // sides, so it fits; e : e '+' e has no '*' of its own and is passed over.
            for (size_t k = 0; k < rhs.size(); ++k)
                if (rhs[k] == ids_.at(token_) &&
                    derives_sequence({rhs.begin(), rhs.begin() + k}, before) &&
                    derives_sequence({rhs.begin() + k + 1, rhs.end()}, after))
                    symbols.insert(lhs);
        }
        if (special && symbols.empty()) error_ = "no rule shifts the token in the shifting phrase";
        return symbols;
    }

    // Earley's recognizer for `symbols` =>* `input`.  Rule -1 is the
    // sequence itself.
    bool derives_sequence(const std::vector<int> &symbols, const std::vector<std::set<int>> &input) {
        const int n = static_cast<int>(input.size());
        using EarleyItem = std::tuple<int, int, int>;  // rule, dot, origin
        std::vector<std::vector<EarleyItem>> chart(n + 1);
        std::vector<std::set<EarleyItem>> present(n + 1);
        auto rhs_of = [&](int rule) -> const std::vector<int> & {
            return rule < 0 ? symbols : rules_[rule].second;
        };
        auto add = [&](int at, EarleyItem item) {
            // Letting an item into a set only once is what makes the search end on left-recursive
            // and cyclic rules.
            if (present[at].insert(item).second) chart[at].push_back(item);
        };
        add(0, {-1, 0, 0});
        for (int at = 0; at <= n; ++at) {
            // The lists grow while they are walked, hence the loops by index and the copied item:
            // a reference into the vector could dangle after add().
            for (size_t k = 0; k < chart[at].size(); ++k) {
                const auto [rule, dot, origin] = chart[at][k];
                const std::vector<int> &rhs = rhs_of(rule);
                if (dot == static_cast<int>(rhs.size())) {
                    if (rule < 0) continue;
                    const int lhs = rules_[rule].first;
                    for (size_t w = 0; w < chart[origin].size(); ++w) {
                        const auto [wrule, wdot, worigin] = chart[origin][w];
                        const std::vector<int> &wrhs = rhs_of(wrule);
                        if (wdot < static_cast<int>(wrhs.size()) && wrhs[wdot] == lhs)
                            add(at, {wrule, wdot + 1, worigin});
                    }
                    continue;
                }
                const int symbol = rhs[dot];
                if (nonterminals_.count(symbol)) {
                    for (size_t r = 0; r < rules_.size(); ++r)
                        if (rules_[r].first == symbol) add(at, {static_cast<int>(r), 0, at});
                    // An empty rule can complete before this item has entered the set, and the
                    // completion step would then miss it. Stepping over a nullable symbol at once
                    // makes up for that.
                    if (nullable_.count(symbol)) add(at, {rule, dot + 1, origin});
                }
                // Nonterminals are matched here too, since a form may leave one unexpanded. This
                // also lets the start symbol derive itself in no steps, as the accepting form
                // needs.
                if (at < n && input[at].count(symbol)) add(at + 1, {rule, dot + 1, origin});
            }
        }
        return present[n].count({-1, static_cast<int>(symbols.size()), 0}) != 0;
    }

    const FormGrammar &grammar_;
    std::map<std::string, int> ids_;
    std::set<int> nonterminals_;
    std::set<int> nullable_;
    std::vector<std::pair<int, std::vector<int>>> rules_;  // rule r at index r - 1
    const Groups *groups_ = nullptr;
    // The group that must fit a rule directly, at the reduction or at the shifted token; -1 when
    // each bracket only has to be derivable.
    int special_group_ = -1;
    int special_rule_ = 0;
    bool shift_ = false;
    std::string token_;
    std::string error_;
};

std::string strip_indent(const std::string &line) {
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? "" : line.substr(first);
}

}  // namespace

// [s: a . [t: b]] $ becomes a . b $. A literal '[' is kept, because its first character is the
// quote.
std::string without_brackets(const std::string &form) {
    std::string plain;
    for (std::string word : split_words(form)) {
        if (word.front() == '[' && word.back() == ':') continue;  // a bracket and its name
        while (!word.empty() && word.back() == ']' && !is_literal(word)) word.pop_back();
        plain += (plain.empty() ? "" : " ") + word;
    }
    return plain;
}

std::string before_dot(const std::string &form) {
    // The padding lets the dot be found at either end as well: a b . c gives a b, and a form that
    // starts with the dot gives the empty string.
    const std::string plain = " " + without_brackets(form) + " ";
    const size_t dot = plain.find(" . ");
    return dot == std::string::npos ? plain : plain.substr(1, dot == 0 ? 0 : dot - 1);
}

// "reduce 3 (a: X): form" or "reduce 3 (a: X) example:  form": the label
// ends at the first "): " or ") example: " (the rule text has its words
// apart, so no word of it ends in "):").
size_t label_end(const std::string &rest) {
    // In reduce 3 (a: X): form the first colon, at 11, lies inside the rule text; the result is
    // 15, the colon behind the parenthesis, and the caller cuts label and form there.
    if (rest.rfind("reduce ", 0) != 0) return rest.find(':');
    const size_t plain = rest.find("): ");
    const size_t example = rest.find(") example: ");
    if (plain != std::string::npos && (example == std::string::npos || plain < example)) return plain + 1;
    return example == std::string::npos ? std::string::npos : example + 9;
}

std::vector<ExampleBlock> read_example_blocks(const std::string &text) {
    std::vector<ExampleBlock> blocks;
    std::istringstream lines(text);
    bool in_block = false;
    for (std::string line; std::getline(lines, line);) {
        const std::string one = ": conflict on ", several = ": conflicts on ";
        size_t on = line.find(one);
        size_t after_on = on + one.size();
        if (on == std::string::npos) {
            on = line.find(several);
            after_on = on + several.size();
        }
        const size_t kind = line.rfind(" (");
        if (line.rfind("State ", 0) == 0 && on != std::string::npos && kind != std::string::npos) {
            ExampleBlock block;
            block.state = std::stoi(line.substr(6, on - 6));
            block.tokens = split_words(line.substr(after_on, kind - after_on));
            block.token = block.tokens.empty() ? "" : block.tokens.front();
            block.shift_reduce = line.substr(kind) == " (shift/reduce)";
            block.text.push_back(line);
            blocks.push_back(block);
            in_block = true;
            continue;
        }
        // Two spaces of indent keep a line in the block. Any other line ends it, and indented
        // lines are then passed over until the next heading.
        if (!in_block || line.rfind("  ", 0) != 0) {
            in_block = false;
            continue;
        }
        ExampleBlock &block = blocks.back();
        block.text.push_back(line);
        const std::string rest = strip_indent(line);
        if (rest.rfind("(the examples are for ", 0) == 0) {
            block.explained_token = rest.substr(22, rest.size() - 23);
            continue;
        }
        const size_t colon = label_end(rest);
        std::string label = rest.substr(0, colon);
        const std::string form = colon == std::string::npos ? "" : strip_indent(rest.substr(colon + 1));
        // Dropping this suffix gives "shift example:" and "shift:" the same action name, so the
        // checks see one spelling for both kinds of line.
        const std::string suffix = " example";
        if (label == "verdict")
            block.verdict = form;
        else if (label == "example")
            block.example = form;
        else if (label.size() > suffix.size() && label.compare(label.size() - suffix.size(), suffix.size(), suffix) == 0)
            block.actions.push_back({label.substr(0, label.size() - suffix.size()), form});
        else
            block.actions.push_back({label, form});
    }
    return blocks;
}

// check_example_block compares this text with the report character by character, so the spacing
// and the mark for an empty rule must agree with what the report prints.
std::string rule_text(const FormGrammar &grammar, int rule) {
    std::string text = grammar.lhs[rule] + ":";
    if (grammar.rhs[rule].empty()) return text + " /* empty */";
    for (const std::string &symbol : grammar.rhs[rule]) text += " " + symbol;
    return text;
}

// The tests go from layout to grammar and the first problem is returned. The order matters: the
// count of actions must be known before actions[0] is read.
std::string check_example_block(const FormGrammar &grammar, const ExampleBlock &block) {
    std::string heading = "State " + std::to_string(block.state) + " on " + block.token + ": ";
    if (block.actions.size() < 2) return heading + "fewer than two actions";
    if (block.tokens.size() > 1 && block.explained_token != block.token)
        return heading + "several tokens, and no word of the one the examples are for";
    if (block.verdict.empty()) return heading + "no verdict";
    if (block.text.back().rfind("  verdict:", 0) != 0) return heading + "the verdict is not the last line";
    // Ambiguity is shown by one input with several derivations, so this verdict and a common
    // example must come together or not at all; a shift/reduce conflict on $ is exempt.
    const bool ambiguous = block.verdict.rfind("ambiguous here", 0) == 0;
    if (ambiguous != !block.example.empty() && !(block.shift_reduce && block.token == "$"))
        return heading + "the verdict does not fit the example: " + block.verdict;
    const bool first_shifts = block.actions[0].first == "shift";
    if (first_shifts != block.shift_reduce) return heading + "the actions do not fit the kind of conflict";
    // Starting from 0 and asking for a strict rise refuses a rule listed twice as well as a wrong
    // order.
    int last_rule = 0;
    for (size_t k = first_shifts ? 1 : 0; k < block.actions.size(); ++k) {
        const std::string &action = block.actions[k].first;
        if (action.rfind("reduce ", 0) != 0) return heading + "\"" + action + "\" is not a reduction";
        const int rule = std::stoi(action.substr(7));
        if (rule < 1 || rule >= static_cast<int>(grammar.lhs.size())) return heading + "no rule in " + action;
        if (action != "reduce " + std::to_string(rule) + " (" + rule_text(grammar, rule) + ")")
            return heading + "\"" + action + "\" does not name its rule";
        if (rule <= last_rule) return heading + "the reductions are not in rule order";
        last_rule = rule;
    }
    if (block.actions.size() > 2 && (!block.example.empty() || block.search_gave_up()))
        return heading + "more than two actions, and a search for one input";
    if (!block.example.empty()) {
        const std::string problem = FormChecker(grammar).check(block.example, block.token, "");
        if (!problem.empty()) return heading + problem;
    }
    // With a common example, each form must be that very input with brackets added; otherwise two
    // valid forms would not show one input read in two ways. Without one, each form is judged by
    // itself.
    for (const auto &[action, form] : block.actions) {
        if (!block.example.empty() && without_brackets(form) != block.example)
            return heading + "\"" + form + "\" is not the example with brackets";
        const std::string problem = FormChecker(grammar).check(form, block.token, action);
        if (!problem.empty()) return heading + action + ": " + problem;
    }
    return "";
}

}  // namespace test_support

/*
 * Builds derivation trees from shared, immutable nodes and turns a form into one line of text. For
 * a bracketed line, a depth-first search finds the marked conflict item and the phrases around it,
 * the addresses of those nodes form the set that gets brackets, and a writer then walks the tree
 * from left to right. Measuring, searching and writing count positions alike: only nodes of rule 0
 * take up room, so an empty phrase has width zero and the dot's index means the same in each step.
 */
#include "explain/derivation_text.h"

#include <set>

DerivationPtr derivation_leaf(int symbol) {
    auto leaf = std::make_shared<Derivation>();
    leaf->symbol = symbol;
    return leaf;
}

DerivationPtr derivation_phrase(int symbol, int rule, std::vector<DerivationPtr> children,
                                bool conflict_item) {
    auto phrase = std::make_shared<Derivation>();
    phrase->symbol = symbol;
    phrase->rule = rule;
    phrase->conflict_item = conflict_item;
    phrase->children = std::move(children);
    return phrase;
}

// Compares symbols, rules and shape but not the conflict_item mark, so trees that differ only in
// the marked phrase count as the same. The pointer test also ends the descent early at subtrees
// both sides share.
bool same_derivation(const DerivationPtr &a, const DerivationPtr &b) {
    if (a == b) return true;
    if (a->symbol != b->symbol || a->rule != b->rule || a->children.size() != b->children.size())
        return false;
    for (size_t k = 0; k < a->children.size(); ++k)
        if (!same_derivation(a->children[k], b->children[k])) return false;
    return true;
}

int derivation_length(const Derivation &phrase) {
    if (phrase.rule == 0) return 1;
    int count = 0;
    for (const auto &child : phrase.children) count += derivation_length(*child);
    return count;
}

int form_length(const ExampleForm &form) {
    return static_cast<int>(form.before.size() + form.after.size()) +
           derivation_length(*form.phrase);
}

namespace {

// A phrase on the way from the root to the conflict item, with the
// symbols of the form it spans.
struct PathStep {
    const Derivation *node;
    int start;
    int end;
};

// On success `path` runs from the root down to the item, because each level returns before its
// pop; on failure it is left as it came. `end` is one past the last symbol, so after a child
// spanning 0 to 3 the next one starts at 3.
bool find_conflict_item(const Derivation &node, int start, std::vector<PathStep> &path) {
    path.push_back({&node, start, start + derivation_length(node)});
    if (node.conflict_item) return true;
    for (const auto &child : node.children) {
        if (find_conflict_item(*child, start, path)) return true;
        start += derivation_length(*child);
    }
    path.pop_back();
    return false;
}

// The phrases that get brackets: from the conflict item up to the first
// phrase that holds the symbol before the dot (when the phrase has one)
// and the token after it (when that is no end of input).
std::set<const Derivation *> bracketed_phrases(const ExampleForm &form, bool to_root) {
    std::vector<PathStep> path;
    std::set<const Derivation *> marked;
    if (!find_conflict_item(*form.phrase, 0, path)) return marked;
    // Goes outward from the item. In expr '+' expr . '*' expr with dot 3, the reduced phrase spans
    // 0 to 3 and misses the token, so its parent, spanning 0 to 5, is marked too and ends the
    // loop. A shift item spanning 2 to 5 holds both neighbours and stands alone. At end of input
    // nothing can hold the token, so the marks reach the root.
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        marked.insert(step->node);
        if (to_root) continue;
        const bool holds_before = form.dot == 0 || step->start <= form.dot - 1;
        const bool holds_token = !form.end_of_input && step->end > form.dot;
        if (holds_before && holds_token) break;
    }
    return marked;
}

// Writes the words of one line.  A bracket stands right beside the word
// it belongs to: "[" before the next word, "]" after the last.
class LineWriter {
public:
    LineWriter(const Grammar &grammar, const ExampleForm &form,
               std::set<const Derivation *> marked, bool dot_ends_item)
        : grammar_(grammar), form_(form), marked_(std::move(marked)),
          dot_ends_item_(dot_ends_item) {}

    std::string write() {
        for (int symbol : form_.before) word(grammar_.symbol_names[symbol]);
        walk(*form_.phrase);
        // The walk leaves a shift's or plain form's dot unwritten when no leaf comes after it, as
        // with one leaf and dot 1. It then goes between the phrase and the context that follows.
        if (!dot_written_) dot();
        for (int symbol : form_.after) word(grammar_.symbol_names[symbol]);
        if (form_.end_of_input) word(grammar_.symbol_names[0]);
        return line_;
    }

private:
    void walk(const Derivation &node) {
        const bool marked = marked_.count(&node) != 0;
        if (marked) opening_ += "[" + grammar_.symbol_names[node.symbol] + ": ";
        if (node.rule == 0) {
            if (!dot_ends_item_ && leaves_ == form_.dot) dot();
            word(grammar_.symbol_names[node.symbol]);
            ++leaves_;
        }
        for (const auto &child : node.children) walk(*child);
        // The dot must come before the closing bracket to stand inside the reduced phrase. For an
        // empty phrase it is also the only word, and so the one that brings out the pending "[".
        if (dot_ends_item_ && node.conflict_item) dot();
        if (marked) line_ += ']';
    }

    void dot() {
        word(".");
        dot_written_ = true;
    }

    // Pending brackets pile up in `opening_` until a word arrives, so nested phrases that start
    // together come out as "[a: [b: x".
    void word(const std::string &text) {
        if (!line_.empty()) line_ += ' ';
        line_ += opening_;
        opening_.clear();
        line_ += text;
    }

    const Grammar &grammar_;
    const ExampleForm &form_;
    const std::set<const Derivation *> marked_;
    const bool dot_ends_item_;
    std::string line_;
    std::string opening_;
    int leaves_ = 0;
    bool dot_written_ = false;
};

}  // namespace

std::string plain_form(const Grammar &grammar, const ExampleForm &form) {
    return LineWriter(grammar, form, {}, false).write();
}

std::string bracketed_form(const Grammar &grammar, const ExampleForm &form,
                           ExampleAction action, bool to_root) {
    return LineWriter(grammar, form, bracketed_phrases(form, to_root),
                      action == ExampleAction::reduce)
        .write();
}

std::string rule_text(const Grammar &grammar, int rule) {
    std::string text = grammar.symbol_names[grammar.rule_lhs[rule]] + ":";
    const count_t *symbol = &grammar.rule_items[grammar.rule_rhs_start[rule]];
    if (Grammar::is_rule_end(*symbol)) return text + " /* empty */";
    for (; Grammar::is_symbol(*symbol); ++symbol) text += " " + grammar.symbol_names[*symbol];
    return text;
}

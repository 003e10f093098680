/*
 * Copies the skeleton line by line, putting generated text where its marks stand. The outer loop
 * handles the conditional lines and drops the blocks that do not apply; each line kept is then
 * scanned for '$' marks. A mark that names a known piece is replaced by that piece, and any other
 * '$' calls the actions writer.
 */
#include "output/skeleton_text.h"

#include "output/directive_code.h"
#include "output/parser_interface.h"

namespace {

// The piece named `name`; false for a name that is none.
bool write_piece(OutputText &out, std::string_view name, const Grammar &grammar,
                 const ActionsWriter &write_support) {
    struct Piece {
        std::string_view name;
        std::string (*text)(const Grammar &);
    };
    // These pieces are plain strings made from the grammar alone; the ones below write to the
    // output themselves.
    static const Piece pieces[] = {
        {"parse_params", parse_parameters},         {"parse_param_tail", parse_parameters_after},
        {"parse_arg_tail", parse_arguments_after},  {"error_args", error_arguments_before},
        {"lex_params", lex_parameters},             {"lex_param_tail", lex_parameters_after},
        {"lex_args", lex_arguments},                {"lex_arg_tail", lex_arguments_after},
    };
    for (const Piece &piece : pieces) {
        if (piece.name != name) continue;
        out.write(piece.text(grammar));
        return true;
    }
    if (name == "destructor_function") {
        write_destructor_function(out, grammar);
        return true;
    }
    if (name == "initial_action") {
        write_initial_action(out, grammar);
        return true;
    }
    if (name == "parser_support") {
        // Calling an empty std::function throws, and the default argument is empty. The name still
        // counts as known, so the mark disappears without output.
        if (write_support) write_support(out);
        return true;
    }
    return false;
}

// One line of the skeleton (with its line end, when it has one).
void write_line(OutputText &out, std::string_view line, const Grammar &grammar,
                const ActionsWriter &write_actions, const ActionsWriter &write_support) {
    size_t start = 0;
    for (;;) {
        const size_t mark = line.find('$', start);
        if (mark == std::string_view::npos) {
            out.write(line.substr(start));
            return;
        }
        out.write(line.substr(start, mark - start));
        const size_t close = line.find('$', mark + 1);
        const std::string_view name =
            close == std::string_view::npos ? std::string_view() : line.substr(mark + 1, close - mark - 1);
        if (!name.empty() && name.find_first_of(" \t\n") == std::string_view::npos &&
            write_piece(out, name, grammar, write_support)) {
            start = close + 1;
            // A mark alone on its line leaves no empty line behind.
            if (mark == 0 && line.substr(start) == "\n") return;
        } else {
            write_actions(out);
            // Only the '$' itself is consumed, so a closing '$' is looked at again: an unknown
            // name between two marks is copied as text and the actions are written twice.
            start = mark + 1;
        }
    }
}

}  // namespace

void write_skeleton(OutputText &out, std::string_view skeleton, const Grammar &grammar,
                    const ActionsWriter &write_actions, const ActionsWriter &write_support) {
    enum class Block { none, kept, dropped };
    Block block = Block::none;
    const bool destructors = has_destructors(grammar);
    for (size_t start = 0; start < skeleton.size();) {
        // Without a further newline, find gives npos and the minimum falls back to the last
        // character, so "ab\ncd" yields "ab\n" and then "cd".
        const size_t end = std::min(skeleton.find('\n', start), skeleton.size() - 1) + 1;
        const std::string_view line = skeleton.substr(start, end - start);
        start = end;
        // Conditional lines must match whole, line end included.
        if (line == "$if destructors\n") {
            block = destructors ? Block::kept : Block::dropped;
        } else if (line == "$else\n") {
            // One state serves for all blocks, so they cannot nest: the first "$end" closes
            // whatever is open.
            block = block == Block::kept ? Block::dropped : Block::kept;
        } else if (line == "$end\n") {
            block = Block::none;
        } else if (block != Block::dropped) {
            write_line(out, line, grammar, write_actions, write_support);
        }
    }
}

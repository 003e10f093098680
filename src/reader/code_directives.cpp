#include "reader/code_directives.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "reader/c_text.h"
#include "reader/scanner.h"
#include "support/diagnostics.h"

namespace {

bool is_name_start(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.';
}
bool is_name_char(int c) { return is_name_start(c) || (c >= '0' && c <= '9'); }
bool is_c_name_char(int c) { return is_name_char(c) && c != '.'; }

// How the directive is spelled in messages.
const char *directive_name(TokenKind kind) {
    switch (kind) {
    case TokenKind::parse_param: return "%parse-param";
    case TokenKind::lex_param: return "%lex-param";
    case TokenKind::code: return "%code";
    case TokenKind::destructor: return "%destructor";
    case TokenKind::initial_action: return "%initial-action";
    default: return "%locations";
    }
}

[[noreturn]] void ill_formed(ReaderState &reader, const char *directive) {
    fatal_error_format(reader.position, "ill-formed %s declaration", directive);
}

// Passes over white space and comments to an opening brace, which is
// read; false (and nothing read) when something else comes first.
bool open_brace(ReaderState &reader) {
    int c = next_significant_char(reader);
    if (c == '{') return true;
    unread_char(reader, c);
    return false;
}

// A name of letters, digits, '_' and '.' after its first character `c`.
std::string read_name(ReaderState &reader, int c) {
    std::string name;
    while (is_name_char(c)) {
        name.push_back(static_cast<char>(c));
        c = read_char(reader);
    }
    unread_char(reader, c);
    return name;
}

// How the text of a brace group is copied: as it stands (%code and the
// parameters), or with $$, $<tag>$ and @$ naming a value and a location.
struct ValueNames {
    const char *value;     // what $$ becomes
    const char *location;  // what @$ becomes
    bool split_untagged;   // an untagged $$ ends a part instead
};

// Copies a brace group after its opening brace through its closing one,
// which is not copied, into `parts` (one part unless `names` splits it).
class BraceCopier {
public:
    BraceCopier(ReaderState &reader, const char *directive, const ValueNames *names,
                std::vector<std::string> &parts)
        : reader_(reader), directive_(directive), names_(names), parts_(parts) {
        parts_.emplace_back();
    }

    void copy() {
        int depth = 1;
        int c = read_char(reader_);
        for (;;) {
            switch (c) {
            case EOF:
                fatal_error_format(reader_.position, "unterminated %s declaration", directive_);
            case '{': ++depth; break;
            case '}':
                if (--depth == 0) return;
                break;
            case '"': case '\'':
                text().copy_quoted(c);
                c = read_char(reader_);
                continue;
            case '/':
                c = text().copy_slash();
                continue;
            case '\n':
                text().put_line_end();
                c = read_char(reader_);
                continue;
            case '$':
                if (names_) {
                    c = copy_value();
                    continue;
                }
                break;
            case '@':
                if (names_) {
                    c = copy_location();
                    continue;
                }
                break;
            default: break;
            }
            text().put(c);
            c = read_char(reader_);
        }
    }

private:
    CTextCopier text() const { return CTextCopier{reader_, parts_.back(), "unterminated comment"}; }

    // After '$': $$ or $<tag>$.  Returns the next character.
    int copy_value() {
        int c = read_char(reader_);
        std::string tag;
        if (c == '<') {
            read_type_name(reader_, TypeNameContext::action);
            tag = reader_.token_buffer;
            c = read_char(reader_);
        }
        if (c == EOF)
            fatal_error_format(reader_.position, "unterminated %s declaration", directive_);
        if (c != '$')
            fatal_error_format(reader_.position, "$%c is illegal in %s", c, directive_);
        if (tag.empty() && names_->split_untagged) {
            parts_.emplace_back();
        } else {
            parts_.back() += names_->value;
            if (!tag.empty()) (parts_.back() += '.') += tag;
        }
        return read_char(reader_);
    }

    // After '@': only @$.
    int copy_location() {
        if (read_char(reader_) != '$')
            fatal_error_format(reader_.position, "illegal @-construct in %s", directive_);
        parts_.back() += names_->location;
        return read_char(reader_);
    }

    ReaderState &reader_;
    const char *directive_;
    const ValueNames *names_;
    std::vector<std::string> &parts_;
};

// The text of one brace group, as it stands, into `piece`.
void copy_plain_group(ReaderState &reader, const char *directive, CopiedText &piece) {
    piece.line = reader.position.line;
    std::vector<std::string> parts;
    BraceCopier(reader, directive, nullptr, parts).copy();
    piece.text = std::move(parts.front());
    piece.complete = true;
}

void copy_value_group(ReaderState &reader, const char *directive, const ValueNames &names,
                      ValueCode &code) {
    code.line = reader.position.line;
    BraceCopier(reader, directive, &names, code.parts).copy();
    code.complete = true;
}

// The name a parameter declaration declares: its last identifier, once a
// trailing array size ([...]) and the parameter list of a function
// pointer ("(*f)(int)") are left out.  Empty when there is none, or when
// nothing stands before it (a declaration needs a type).
std::string declared_name(std::string_view text) {
    auto trim = [&] {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.remove_suffix(1);
    };
    // Removes the bracketed group that ends the text, from `open` to `close`.
    auto drop_group = [&](char open, char close) {
        int depth = 0;
        for (size_t i = text.size(); i-- > 0;) {
            if (text[i] == close) ++depth;
            if (text[i] == open && --depth == 0) {
                text = text.substr(0, i);
                return;
            }
        }
        text = {};
    };
    trim();
    while (!text.empty() && text.back() == ']') {
        drop_group('[', ']');
        trim();
    }
    if (!text.empty() && text.back() == ')') {
        std::string_view whole = text;
        drop_group('(', ')');
        trim();
        if (text.empty() || text.back() != ')') text = whole;
    }
    size_t end = text.size();
    while (end > 0 && !is_c_name_char(static_cast<unsigned char>(text[end - 1]))) --end;
    size_t start = end;
    while (start > 0 && is_c_name_char(static_cast<unsigned char>(text[start - 1]))) --start;
    if (start == end || (text[start] >= '0' && text[start] <= '9')) return {};
    if (text.substr(0, start).find_first_not_of(" \t\n\r\f(*") == std::string_view::npos) return {};
    return std::string(text.substr(start, end - start));
}

// %parse-param or %lex-param: one brace group or more, each one
// declaration.
void read_parameters(ReaderState &reader, const char *directive,
                     std::vector<ParameterText> &into) {
    if (!open_brace(reader)) ill_formed(reader, directive);
    do {
        ParameterText &parameter = into.emplace_back();
        copy_plain_group(reader, directive, parameter);
        parameter.name = declared_name(parameter.text);
        if (parameter.name.empty())
            fatal_error_format(reader.position, "%s declaration names no parameter", directive);
    } while (open_brace(reader));
}

// %code, %code requires, %code provides, %code top.
void read_code_block(ReaderState &reader) {
    CodePlace place = CodePlace::plain;
    int c = next_significant_char(reader);
    if (is_name_start(c)) {
        const std::string qualifier = read_name(reader, c);
        if (qualifier == "requires")
            place = CodePlace::requires_;
        else if (qualifier == "provides")
            place = CodePlace::provides;
        else if (qualifier == "top")
            place = CodePlace::top;
        else
            fatal_error_format(reader.position,
                               "unknown %%code qualifier %s (requires, provides or top)",
                               qualifier.c_str());
    } else {
        unread_char(reader, c);
    }
    if (!open_brace(reader)) ill_formed(reader, "%code");
    CodeBlock &block = reader.grammar.text.directives.code_blocks.emplace_back();
    block.place = place;
    copy_plain_group(reader, "%code", block);
}

bool already_named(const ReaderState &reader, const DestructorTarget &target) {
    return std::any_of(reader.destructor_targets.begin(), reader.destructor_targets.end(),
                       [&](const DestructorTarget &other) {
                           return other.is_tag == target.is_tag && other.name == target.name;
                       });
}

// %destructor { code } followed by the symbols and <tag>, <*> and <>
// that it serves, up to the next directive.
void read_destructor(ReaderState &reader) {
    const SourcePosition directive = reader.position;
    if (!open_brace(reader)) ill_formed(reader, "%destructor");
    DirectiveText &directives = reader.grammar.text.directives;
    const size_t code = directives.destructors.size();
    static const ValueNames names{"(*yyvaluep)", "(*yylocationp)", true};
    copy_value_group(reader, "%destructor", names, directives.destructors.emplace_back());
    const size_t first_target = reader.destructor_targets.size();
    for (;;) {
        int c = next_significant_char(reader);
        DestructorTarget target;
        target.code = code;
        if (c == '<') {
            read_type_name(reader, TypeNameContext::declaration);
            target.name = "<" + reader.token_buffer + ">";
            target.is_tag = true;
        } else if (is_name_start(c)) {
            target.name = read_name(reader, c);
        } else {
            unread_char(reader, c);
            if (c != '%' && c != EOF) ill_formed(reader, "%destructor");
            break;
        }
        target.line = reader.position.line;
        if (already_named(reader, target))
            fatal_error_format(reader.position, "%s has more than one %%destructor",
                               target.name.c_str());
        reader.destructor_targets.push_back(std::move(target));
    }
    if (reader.destructor_targets.size() == first_target)
        fatal_error(directive, "%destructor names no symbol");
}

void read_initial_action(ReaderState &reader) {
    DirectiveText &directives = reader.grammar.text.directives;
    if (directives.has_initial_action)
        fatal_error(reader.position, "multiple %initial-action declarations");
    if (!open_brace(reader)) ill_formed(reader, "%initial-action");
    directives.has_initial_action = true;
    static const ValueNames names{"yylval", "yylloc", false};
    copy_value_group(reader, "%initial-action", names, directives.initial_action);
}

[[noreturn]] void semantic_unfit(const SourcePosition &at, const char *directive) {
    fatal_error_format(at, "%s cannot be used with %%semantic_parser", directive);
}

// Notes the first directive a semantic parser cannot take (it takes
// %locations and %code), or ends the
// run when the grammar has declared %semantic_parser already.
void note_semantic_unfit(ReaderState &reader, TokenKind kind) {
    if (kind == TokenKind::locations || kind == TokenKind::code) return;
    if (reader.grammar.semantic_parser_flag) semantic_unfit(reader.position, directive_name(kind));
    if (!reader.semantic_unfit_directive) {
        reader.semantic_unfit_directive = directive_name(kind);
        reader.semantic_unfit_line = reader.position.line;
    }
}

// The predefined tokens and the symbols of mid-rule actions are served
// only by a %destructor that names them.
bool takes_default_destructor(const symbol_entry &entry) {
    return entry.name != "error" && entry.name[0] != '@' && entry.name[0] != '$';
}

// The target that serves `entry`: its name, else its tag, else <*> or <>.
const DestructorTarget *target_for(const ReaderState &reader, const symbol_entry &entry) {
    const DestructorTarget *by_tag = nullptr, *by_default = nullptr;
    const std::string tag = entry.type_tag ? "<" + *entry.type_tag + ">" : std::string();
    for (const DestructorTarget &target : reader.destructor_targets) {
        if (!target.is_tag) {
            if (target.name == entry.name) return &target;
        } else if (!tag.empty() && target.name == tag) {
            by_tag = &target;
        } else if (target.name == (tag.empty() ? "<>" : "<*>")) {
            by_default = &target;
        }
    }
    if (by_tag) return by_tag;
    return takes_default_destructor(entry) ? by_default : nullptr;
}

}  // namespace

bool read_code_directive(ReaderState &reader, TokenKind kind) {
    DirectiveText &directives = reader.grammar.text.directives;
    switch (kind) {
    case TokenKind::parse_param:
    case TokenKind::lex_param:
    case TokenKind::code:
    case TokenKind::destructor:
    case TokenKind::initial_action:
    case TokenKind::locations:
        note_semantic_unfit(reader, kind);
        break;
    default: return false;
    }
    switch (kind) {
    case TokenKind::parse_param:
        read_parameters(reader, "%parse-param", directives.parse_params);
        break;
    case TokenKind::lex_param: read_parameters(reader, "%lex-param", directives.lex_params); break;
    case TokenKind::code: read_code_block(reader); break;
    case TokenKind::destructor: read_destructor(reader); break;
    case TokenKind::initial_action: read_initial_action(reader); break;
    default: break;  // %locations: locations are always on
    }
    return true;
}

void check_semantic_directives(ReaderState &reader) {
    if (reader.semantic_unfit_directive)
        semantic_unfit({reader.position.file_name, reader.semantic_unfit_line},
                       reader.semantic_unfit_directive);
}

void resolve_destructors(ReaderState &reader) {
    if (reader.destructor_targets.empty()) return;
    for (const DestructorTarget &target : reader.destructor_targets) {
        if (target.is_tag) continue;
        if (reader.symbols_by_name.find(std::string_view(target.name)) == reader.symbols_by_name.end())
            fatal_error_format({reader.position.file_name, target.line},
                               "%%destructor names %s, which is not a symbol of the grammar",
                               target.name.c_str());
    }
    std::vector<SymbolDestructor> &served = reader.grammar.text.directives.symbol_destructors;
    for (const symbol_entry &entry : reader.symbol_records) {
        // The end of input carries no value of the scanner's.
        if (&entry == reader.end_of_input_entry) continue;
        const DestructorTarget *target = target_for(reader, entry);
        if (!target) continue;
        served.push_back({entry.number, target->code, entry.type_tag ? *entry.type_tag : ""});
    }
    std::sort(served.begin(), served.end(),
              [](const SymbolDestructor &a, const SymbolDestructor &b) { return a.symbol < b.symbol; });
}

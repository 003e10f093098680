// The command line: the option letters, the long options, and the grammar
// file name.
#include "driver/options.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "driver/file_search.h"
#include "driver/help.h"
#include "support/diagnostics.h"

namespace {

// Nothing of the grammar file is known yet: messages start "murla: ".
const SourcePosition nowhere;

// Sets an option flag; a flag that is already set only marks the repeat.
void set_flag(bool &flag, bool &repeated) {
    if (flag)
        repeated = true;
    else
        flag = true;
}

// Sets the argument of an option; the first one given stays.
void set_value(const char *&field, const char *value, bool &repeated) {
    if (field)
        repeated = true;
    else
        field = value;
}

// One pass over the arguments in one mode.  Outside POSIX mode the
// POSIX-mode option stops the pass, which is then made again in POSIX mode: the mode decides
// how each letter before it reads, too.
class Scan {
public:
    Scan(int argc, char **argv, bool posix_mode) : argc_(argc), argv_(argv) {
        options.posix_mode = posix_mode;
    }

    // False when the pass met the POSIX-mode option outside POSIX mode.
    bool read_arguments() {
        bool options_ended = false;
        for (index_ = 1; index_ < argc_; ++index_) {
            const char *word = argv_[index_];
            if (options_ended || word[0] != '-') {
                operands.push_back(word);
            } else if (std::strcmp(word, "--") == 0) {
                options_ended = true;
            } else if (is_posix_mode_option(word)) {
                if (!options.posix_mode) return false;
            } else if (std::strcmp(word, "--full-listing") == 0) {
                options.full_listing_flag = options.verbose_flag = true;
            } else if (std::strcmp(word, "--direct") == 0) {
                set_flag(options.direct_flag, repeated);
            } else if (word[1] == '-') {
                illegal_option(word);
            } else {
                read_letters(word);
            }
        }
        return true;
    }

    Options options;
    std::vector<const char *> operands;
    bool repeated = false;

private:
    [[noreturn]] static void illegal_option(const char *word) {
        fatal_error_format(nowhere, "illegal option:  %s", word);
    }

    // One group of letters, "-dv"; a letter that takes an argument takes
    // the rest of the group ("-bname") or else the next argument.  A lone
    // "-" is an empty group.
    void read_letters(const char *word) {
        for (const char *at = word + 1; *at; ++at) {
            const char letter = options.posix_mode ? *at : lowered(*at);
            switch (letter) {
            case 'b': set_value(options.file_prefix, argument_of(at), repeated); return;
            case 'o': set_value(options.output_file_name, argument_of(at), repeated); return;
            case 'p': set_value(options.symbol_prefix, argument_of(at), repeated); return;
            case 'd': set_flag(options.defines_flag, repeated); break;
            case 'e': set_flag(options.examples_flag, repeated); break;
            case 'g': set_flag(options.graph_flag, repeated); break;
            case 'l': set_flag(options.no_line_directives, repeated); break;
            case 't': set_flag(options.debug_flag, repeated); break;
            case 'v': set_flag(options.verbose_flag, repeated); break;
            case 'w':
            case 'W': set_flag(options.warnings_as_errors_flag, repeated); break;
            case 'y': set_flag(options.fixed_names_flag, repeated); break;
            // Reached only in POSIX mode: elsewhere 'V' reads as 'v'.
            case 'V': options.version_request = true; break;
            default: illegal_option(word);
            }
        }
    }

    static char lowered(char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }

    // The argument of the option letter at `letter`.
    const char *argument_of(const char *letter) {
        if (letter[1]) return letter + 1;
        if (index_ + 1 < argc_) return argv_[++index_];
        fatal_error_format(nowhere, "option requires an argument -- '%c'", *letter);
    }

    int argc_;
    char **argv_;
    int index_ = 1;
};

// The pass that counts: in POSIX mode when the program has the POSIX name or
// the arguments give the POSIX-mode option.
Scan scan_command_line(int argc, char **argv) {
    Scan scan(argc, argv, argc > 0 && has_posix_name(argv[0]));
    if (scan.read_arguments()) return scan;
    Scan again(argc, argv, true);
    again.read_arguments();
    return again;
}

// Letters, digits and underscores, not starting with a digit.
bool is_c_name(const char *text) {
    if (!*text || std::isdigit(static_cast<unsigned char>(*text))) return false;
    for (; *text; ++text)
        if (!std::isalnum(static_cast<unsigned char>(*text)) && *text != '_') return false;
    return true;
}

Options read_command_line(int argc, char **argv) {
    Scan scan = scan_command_line(argc, argv);
    if (scan.repeated) std::fputs("warning: repeated arguments ignored\n", stderr);
    Options options = scan.options;
    if (options.version_request) return options;
    if (scan.operands.empty()) fatal_error(nowhere, "grammar file not specified");
    if (options.symbol_prefix && !is_c_name(options.symbol_prefix))
        fatal_error_format(nowhere, "-p %s: the prefix is not a C name", options.symbol_prefix);
    options.grammar_file_name = scan.operands.front();
    if (scan.operands.size() > 1) std::fputs("warning: extra arguments ignored\n", stderr);
    return options;
}

}  // namespace

bool has_posix_name(const char *program) {
    return program && std::strcmp(name_part(program), posix_command_name) == 0;
}

bool is_posix_mode_option(const char *word) {
    return std::strncmp(word, "--", 2) == 0 && std::strcmp(word + 2, posix_command_name) == 0;
}

// Every error of the command line is followed by the usage.
Options parse_command_line(int argc, char **argv) {
    try {
        return read_command_line(argc, argv);
    } catch (const RunEnd &) {
        std::fputs(usage_text, stderr);
        throw;
    }
}

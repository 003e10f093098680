// The command line: options -d, -e, -v, -y and the grammar file name.
#include "driver/options.h"

#include <cctype>
#include <cstdio>

#include "support/diagnostics.h"

namespace {

// Sets an option flag; a flag that is already set only marks the repeat.
void set_flag(bool &flag, bool &repeated) {
    if (flag)
        repeated = true;
    else
        flag = true;
}

}  // namespace

Options parse_command_line(int argc, char **argv) {
    // Nothing of the grammar file is known yet.
    const SourcePosition nowhere;
    Options options;
    bool repeated = false;
    int index = 1;
    // Option groups come first; the first argument without '-' is the
    // grammar file, and nothing after it is read as an option.
    for (; index < argc && argv[index][0] == '-'; ++index) {
        for (const char *letter = argv[index] + 1; *letter; ++letter) {
            switch (std::tolower(static_cast<unsigned char>(*letter))) {
            case 'd': set_flag(options.defines_flag, repeated); break;
            case 'e': set_flag(options.examples_flag, repeated); break;
            case 'v': set_flag(options.verbose_flag, repeated); break;
            case 'w': set_flag(options.warnings_as_errors_flag, repeated); break;
            case 'y': set_flag(options.fixed_names_flag, repeated); break;
            default: fatal_error_format(nowhere, "illegal option:  %s", argv[index]);
            }
        }
    }
    // Neither warning ends its line: whatever follows continues on it.
    if (repeated) std::fputs("warning: repeated arguments ignored", stderr);
    if (index == argc) fatal_error(nowhere, "grammar file not specified");
    options.grammar_file_name = argv[index];
    if (index + 1 < argc) std::fputs("warning: extra arguments ignored", stderr);
    return options;
}

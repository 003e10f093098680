// The command line: options -d, -e, -v, -y and the grammar file name.
#include "driver/options.h"

#include <cctype>
#include <cstdio>

#include "driver/diagnostics.h"

int16_t defines_flag;
int16_t verbose_flag;
int16_t fixed_names_flag;
int16_t examples_flag;
const char *grammar_file_name;
int16_t line_number;

namespace {

// Sets an option flag; a flag that is already set only marks the repeat.
void set_flag(int16_t &flag, bool &repeated) {
    if (flag)
        repeated = true;
    else
        flag = 1;
}

}  // namespace

void parse_command_line(int argc, char **argv) {
    verbose_flag = 0;
    defines_flag = 0;
    examples_flag = 0;
    bool repeated = false;
    int index = 1;
    // Option groups come first; the first argument without '-' is the
    // grammar file, and nothing after it is read as an option.
    for (; index < argc && argv[index][0] == '-'; ++index) {
        for (const char *letter = argv[index] + 1; *letter; ++letter) {
            switch (std::tolower(static_cast<unsigned char>(*letter))) {
            case 'd': set_flag(defines_flag, repeated); break;
            case 'e': set_flag(examples_flag, repeated); break;
            case 'v': set_flag(verbose_flag, repeated); break;
            case 'y': set_flag(fixed_names_flag, repeated); break;
            default: fatal_error_format("illegal option:  %s", argv[index]);
            }
        }
    }
    // Neither warning ends its line: whatever follows continues on it.
    if (repeated) std::fputs("warning: repeated arguments ignored", stderr);
    if (index == argc) fatal_error("grammar file not specified");
    grammar_file_name = argv[index];
    if (index + 1 < argc) std::fputs("warning: extra arguments ignored", stderr);
}

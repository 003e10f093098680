// PLACEHOLDER: replaced by the driver (diagnostics.cpp, options.cpp, files.cpp).
#include <cstdio>
#include <cstdlib>
#include "driver/diagnostics.h"
#include "driver/files.h"
#include "driver/options.h"
// These globals have static storage, so the numbers start at 0 and the pointers at null.
int16_t defines_flag, verbose_flag, fixed_names_flag, line_number;
const char *grammar_file_name;
FILE *grammar_input, *skeleton_input, *report_output, *defines_output, *action_output,
    *attrs_output, *table_output, *guard_output;
char *parser_file_name, *defines_file_name, *report_file_name, *attrs_file_name, *guard_file_name;
// The message is dropped and the run unwinds with code 1, so control never returns to the caller.
void fatal_error(const char *) { throw RunEnd{1}; }
void fatal_error_format(const char *, ...) { throw RunEnd{1}; }
void limit_exceeded(const char *) { throw RunEnd{1}; }
// Ends the process at once, without the exit handlers and stream flushing that std::exit performs
// in finish.
void internal_error(const char *) { std::_Exit(3); }
void storage_exhausted() { std::exit(1); }
void parse_command_line(int, char **) {}
void open_files() {}
void switch_to_semantic_parser() {}
// Ignores both arguments and opens nothing, so the result is null.
FILE *open_or_fail(const char *, const char *) { return nullptr; }
void finish(int code) { std::exit(code); }

// Process-wide values set by the command line and kept by the scanner.
#pragma once

#include <cstdint>

extern int16_t defines_flag;      // -d: write <base>.tbh
extern int16_t verbose_flag;      // -v: write <base>.out
extern int16_t fixed_names_flag;  // -y: output names from "y.y"
extern int16_t examples_flag;     // -e: an example for every conflict
extern const char *grammar_file_name;  // as typed; null until known
extern int16_t line_number;       // current grammar line, 0 at start

void parse_command_line(int argc, char **argv);

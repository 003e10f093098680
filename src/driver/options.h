// Process-wide values set by the command line and kept by the scanner.
#pragma once

#include <cstdint>

#include "support/count.h"

extern count_t defines_flag;      // -d: write <base>.tbh
extern count_t verbose_flag;      // -v: write <base>.out
extern count_t fixed_names_flag;  // -y: output names from "y.y"
extern const char *grammar_file_name;  // as typed; null until known
extern count_t line_number;       // current grammar line, 0 at start

void parse_command_line(int argc, char **argv);

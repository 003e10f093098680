// Every file of a run: names, the directory search, the temporary streams
// and the end of the run.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

extern FILE *grammar_input;
extern FILE *skeleton_input;
extern FILE *report_output;    // <base>.out with -v
extern FILE *defines_output;   // <base>.tbh with -d; null once written
extern FILE *action_output;    // temporary "acXXXXXX", w+
extern FILE *attrs_output;     // temporary "atXXXXXX", w+; <base>.sth in semantic mode
extern FILE *table_output;     // temporary "taXXXXXX", w+; becomes <base>.tbc
extern FILE *guard_output;     // <base>.gdc in semantic mode

extern char *parser_file_name;
extern char *defines_file_name;
extern char *report_file_name;
extern char *attrs_file_name;
extern char *guard_file_name;

// Names of the temporary files in the current directory; null until the
// file has been created, and again once finish has deleted it.
extern char *action_temp_name;
extern char *attrs_temp_name;
extern char *table_temp_name;

void open_files();
// Switches to the semantic-parser skeleton and files.  Only the first call
// acts; a repeated %semantic_parser leaves the switched streams alone.
void switch_to_semantic_parser();
FILE *open_or_fail(const char *name, const char *mode);
// Closes what is open, writes <base>.tbc when code is 0, deletes the
// temporary files and exits with the code.
[[noreturn]] void finish(int code);

FILE *search_open(const char *variable, const char *name, const char *mode);
FILE *search_list(const char *variable, const char *name, const char *mode);
const char *name_part(const char *path);
FILE *open_name_part(const char *name, const char *mode);
char *join_name(const char *prefix, int count, const char *suffix);

// Number of characters of `source` that make the output base: all of it,
// less a trailing ".y".
int output_base_length(const char *source);
// Forms parser_file_name and the other output names from grammar_file_name
// (or "y.y" under -y).  open_files does this first.
void form_output_names();
// The paths search_list tries for `name` along the directory list `list`,
// in order, each within the candidate buffer's 79 characters.
std::vector<std::string> search_candidates(const char *list, const char *name);

// Every file of a run: names, the directory search, the temporary streams
// and the end of the run.
#pragma once

#include <cstdio>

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

void open_files();
void switch_to_semantic_parser();
FILE *open_or_fail(const char *name, const char *mode);
[[noreturn]] void finish(int code);

FILE *search_open(const char *variable, const char *name, const char *mode);
FILE *search_list(const char *variable, const char *name, const char *mode);
const char *name_part(const char *path);
FILE *open_name_part(const char *name, const char *mode);
char *join_name(const char *prefix, int count, const char *suffix);

// The directory search through which every file of a run is opened.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Opens `name` with `mode`.  Writing opens the name as given; reading
// tries, in order, the bare name part in the current directory, the name
// as given, each directory of the list in the environment variable
// `variable`, each directory of PATH, and last the name part in this
// installation's skeleton folder.  Null when nothing opened.
FILE *search_open(const char *variable, const char *name, const char *mode);
// Opens the grammar file `name` for reading: a name with a directory part
// is exactly that path; a bare name is looked for like any other file
// read, except in the installation's skeleton folder, which holds only
// skeletons.  Null when nothing opened.
FILE *search_grammar(const char *variable, const char *name);
// Opens `name` for reading exactly as named, searching nowhere.  A
// directory never counts as opened (errno is then EISDIR).  Null when it
// did not open.
FILE *open_as_named(const char *name);
// The first stream that opens along the directory list of `variable`.
FILE *search_list(const char *variable, const char *name, const char *mode);
// The text after the last '/' or '\' of `path`, or the whole path.
const char *name_part(const char *path);
FILE *open_name_part(const char *name, const char *mode);
// The paths search_list tries for `name` along the directory list `list`,
// in order: each directory joined with a '/' to the name part of `name`,
// whole, however long either is.
std::vector<std::string> search_candidates(const char *list, const char *name);

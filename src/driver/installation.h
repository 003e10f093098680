// The skeleton folder of this installation, found from the running
// executable: <folder of the executable>/../share/murla.  An installed
// prefix keeps bin/murla beside share/murla/, and so does the build tree,
// so both find their own skeletons wherever they are moved or unpacked.
#pragma once

#include <string>

// The skeleton folder that belongs to the executable at `executable`; empty
// when `executable` is empty.
std::string skeleton_dir_beside(const std::string &executable);

// The full path of the running executable (from /proc/self/exe), or empty
// when it cannot be read.
std::string running_executable();

// The path of `file_name` inside this installation's skeleton folder, or
// empty when the executable's path is unknown.  Nothing is checked: a
// folder that does not exist simply fails to open.
std::string installed_file(const char *file_name);

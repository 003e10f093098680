// The skeleton folder of this installation, relative to the executable.
#include "driver/installation.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// Derives the skeleton path as text from the link to the running program; an empty string means
// the program's path is unknown and passes through each step.
std::string skeleton_dir_beside(const std::string &executable) {
    if (executable.empty()) return {};
    // /opt/bin/murla gives /opt/bin/../share/murla, with the ".." left unresolved.
    return (fs::path(executable).parent_path() / ".." / "share" / "murla").string();
}

std::string running_executable() {
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string installed_file(const char *file_name) {
    std::string dir = skeleton_dir_beside(running_executable());
    return dir.empty() ? dir : dir + "/" + file_name;
}

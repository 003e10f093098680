// The directory search through which every file of a run is opened.
#include "driver/file_search.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "driver/installation.h"

namespace {

// Entries of a directory list are separated by ';'; ':' separates them too,
// so that an ordinary PATH splits into its directories.
bool is_list_separator(char c) { return c == ';' || c == ':'; }

// fopen, except that a directory never counts as opened: reading one would
// only give a read error later, and the search should go on past it.
FILE *open_file(const char *name, const char *mode) {
    FILE *stream = std::fopen(name, mode);
    if (!stream) return nullptr;
    struct stat info;
    if (fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        errno = EISDIR;
        return nullptr;
    }
    return stream;
}

// The search for reading up to the installation's skeleton folder.
FILE *search_places(const char *variable, const char *name, const char *mode) {
    if (FILE *stream = open_name_part(name, mode)) return stream;
    if (FILE *stream = open_file(name, mode)) return stream;
    if (FILE *stream = search_list(variable, name, mode)) return stream;
    return search_list("PATH", name, mode);
}

}  // namespace

FILE *search_open(const char *variable, const char *name, const char *mode) {
    // Only reading searches; writing and appending open the name as given.
    if (std::tolower(static_cast<unsigned char>(mode[0])) != 'r') return open_file(name, mode);
    if (FILE *stream = search_places(variable, name, mode)) return stream;
    std::string installed = installed_file(name_part(name));
    return installed.empty() ? nullptr : open_file(installed.c_str(), mode);
}

FILE *search_grammar(const char *variable, const char *name) {
    if (name_part(name) != name) return open_file(name, "r");
    return search_places(variable, name, "r");
}

FILE *open_as_named(const char *name) { return open_file(name, "r"); }

FILE *search_list(const char *variable, const char *name, const char *mode) {
    if (!variable || !*variable) return nullptr;
    const char *list = std::getenv(variable);
    if (!list) return nullptr;
    for (const std::string &candidate : search_candidates(list, name))
        if (FILE *stream = open_file(candidate.c_str(), mode)) return stream;
    return nullptr;
}

std::vector<std::string> search_candidates(const char *list, const char *name) {
    const std::string entries(list);
    const std::string file(name_part(name));

    std::vector<std::string> candidates;
    size_t start = 0;
    while (start < entries.size()) {
        size_t end = start;
        while (end < entries.size() && !is_list_separator(entries[end])) ++end;
        if (end > start) {
            // A '/' goes in even after an entry that already ends in one.
            candidates.push_back(entries.substr(start, end - start) + '/' + file);
        }
        start = end + 1;
    }
    return candidates;
}

const char *name_part(const char *path) {
    const char *part = path;
    for (const char *c = path; *c; ++c)
        if (*c == '/' || *c == '\\') part = c + 1;
    return part;
}

FILE *open_name_part(const char *name, const char *mode) {
    return open_file(name_part(name), mode);
}

// murla --help and murla --version.
#include "driver/help.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char *const help_text =
    "usage: murla [-devy] grammar.y\n"
    "       murla --help | --version\n"
    "\n"
    "Writes the LALR(1) parser for grammar.y to grammar.tbc.\n"
    "\n"
    "options (letters in either case, and they may be grouped: -dv):\n"
    "  -d         also write the token definitions to grammar.tbh\n"
    "  -e         explain each conflict left with an example input, on standard error\n"
    "  -v         also write the listing of the parser's states to grammar.out\n"
    "  -W         treat the warnings about the grammar as errors: no parser is written\n"
    "  -y         name the outputs y.tbc, y.tbh, y.out whatever the grammar is called\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "The skeletons murla.sim and murla.hai are looked for in the current folder,\n"
    "as named, along VEZUZERO, along PATH, and last in the share/murla folder\n"
    "beside the bin/ folder of this murla.  A grammar named with a folder is read\n"
    "from there; a bare grammar name is looked for as the skeletons are, but not\n"
    "in share/murla.\n";

int print(const char *text) {
    std::fputs(text, stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "murla: standard output: %s\n", std::strerror(errno));
    return 2;
}

}  // namespace

std::optional<int> answer_help_or_version(int argc, char **argv) {
    if (argc != 2) return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0) return print(help_text);
    if (std::strcmp(argv[1], "--version") == 0) return print("murla " MURLA_VERSION "\n");
    return std::nullopt;
}

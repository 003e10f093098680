#include "support/run_files.h"

bool copy_stream(FILE *from, FILE *to) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, from)) > 0)
        if (std::fwrite(buffer, 1, got, to) != got) return false;
    return !std::ferror(from);
}

/*
 * Moves bytes between open streams in blocks, rewinding and closing neither.
 */
#include "support/run_files.h"

void copy_stream(FILE *from, FILE *to) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, from)) > 0) std::fwrite(buffer, 1, got, to);
}

// Pieces of a -v listing for tests that check it state by state.
#pragma once

#include <cstdio>
#include <string>

namespace test_support {

// The text of one state in a listing: what follows its "state N" heading,
// up to the next heading or the end.
inline std::string state_text(const std::string &listing, int state) {
    const std::string heading = "\n\nstate " + std::to_string(state) + "\n\n";
    size_t from = listing.find(heading);
    if (from == std::string::npos) return "(no state " + std::to_string(state) + ")";
    from += heading.size();
    size_t to = listing.find("\n\nstate ", from);
    return listing.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The lines before the token table: resolution and per-state conflict lines.
inline std::string listing_head(const std::string &listing) {
    return listing.substr(0, listing.find("\n\ntoken types:\n"));
}

// Everything written to a stream so far.
inline std::string read_back(FILE *stream) {
    std::string text;
    std::rewind(stream);
    for (int c; (c = std::getc(stream)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

}  // namespace test_support

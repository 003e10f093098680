// The #line directives of a generated file, for tests that check where
// each one says the following line is.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace test_support {

struct LineDirective {
    int line;         // the directive's own line in the file, from 1
    int names;        // the line number it gives
    std::string file; // the file name it gives, as written between the quotes
};

// Every line of `text` of the form #line <number> "<name>", in order.
inline std::vector<LineDirective> line_directives(const std::string &text) {
    std::vector<LineDirective> found;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.rfind("#line ", 0) != 0) continue;
        size_t open = line.find(" \"");
        if (open == std::string::npos || line.back() != '"') continue;
        found.push_back({number, std::stoi(line.substr(6, open - 6)),
                         line.substr(open + 2, line.size() - open - 3)});
    }
    return found;
}

// The directives of `text` that name `file`.  One back to the file it
// stands in names its own next line: names == line + 1.
inline std::vector<LineDirective> directives_naming(const std::string &text,
                                                    const std::string &file) {
    std::vector<LineDirective> found;
    for (const LineDirective &d : line_directives(text))
        if (d.file == file) found.push_back(d);
    return found;
}

}  // namespace test_support

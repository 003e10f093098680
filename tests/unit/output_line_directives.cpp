// The #line writer: the escaped file name and the directive back to the
// file it stands in; and the one C-string escaper, with the two sets of
// escapes its callers use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output/c_string.h"
#include "output/line_directives.h"
#include "support/output_text.h"

// The name is a C string: a backslash, a double quote and a line end get
// their escapes, everything else stays as it is.
TEST(LineDirective, NameWrittenAsACString) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"g.y", "#line 7 \"g.y\"\n"},
        {"dir\\g.y", "#line 7 \"dir\\\\g.y\"\n"},
        {"a\"b.y", "#line 7 \"a\\\"b.y\"\n"},
        {"two\nlines.y", "#line 7 \"two\\nlines.y\"\n"},
        {"tab\there '$' %d.y", "#line 7 \"tab\there '$' %d.y\"\n"},
        {"", "#line 7 \"\"\n"},
    };
    for (const auto &[name, directive] : cases) {
        SCOPED_TRACE(name);
        OutputText out("p.tbc");
        write_line_directive(out, 7, name.c_str());
        EXPECT_EQ(out.text(), directive);
    }
}

// The directive back names the line after it, counting what the text
// held before; a text that ends inside a line gets a line end first.
// Counting goes on from where the last count stopped, in a text kept in
// memory and in one kept in a temporary file alike.
TEST(LineDirective, BackNamesItsNextLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "#line 2 \"p.tbc\"\n"},
        {"one\n", "one\n#line 3 \"p.tbc\"\n"},
        {"one\ntwo", "one\ntwo\n#line 4 \"p.tbc\"\n"},
        {std::string(10000, '\n'), std::string(10000, '\n') + "#line 10002 \"p.tbc\"\n"},
    };
    for (const auto storage : {OutputText::Storage::memory, OutputText::Storage::temporary_file})
    for (const auto &[before, after] : cases) {
        SCOPED_TRACE(before.substr(0, 10));
        OutputText out("p.tbc", storage);
        out.write(before);
        write_line_directive_back(out);
        out.write("next\nmore");
        write_line_directive_back(out);
        const long next = static_cast<long>(std::count(after.begin(), after.end(), '\n')) + 4;
        EXPECT_EQ(out.text(), after + "next\nmore\n#line " + std::to_string(next) + " \"p.tbc\"\n");
    }
}

// File names keep every byte but the three escaped ones; symbol names
// also escape tabs, backspaces and every other byte outside 32 .. 126.
TEST(CString, MinimalAndPrintableEscapes) {
    struct Case {
        std::string text, minimal, printable;
    };
    const std::vector<Case> cases = {
        {"plain.y", "plain.y", "plain.y"},
        {"a\\b\"c\nd", "a\\\\b\\\"c\\nd", "a\\\\b\\\"c\\nd"},
        {"t\tb\bv\x01", "t\tb\bv\x01", "t\\tb\\bv\\001"},
        {"'\xe9' \x7f", "'\xe9' \x7f", "'\\351' \\177"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c_string_body(c.text, CStringEscapes::minimal), c.minimal);
        EXPECT_EQ(c_string_body(c.text, CStringEscapes::printable), c.printable);
    }
}

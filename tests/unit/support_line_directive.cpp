// The #line writer: the escaped file name, the directive back to the file
// it stands in, and the copy that puts such directives at given offsets.
#include <gtest/gtest.h>

#include <string>

#include "support/cli_run.h"
#include "support/line_directive.h"
#include "support/scratch_files.h"

using test_support::ScratchFiles;
using test_support::stream_contents;

namespace {

// A stream holding `text`, positioned at its end for writing on.
FILE *written(const std::string &text) {
    FILE *stream = ScratchFiles::holding(text);
    std::fseek(stream, 0, SEEK_END);
    return stream;
}

}  // namespace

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
        FILE *out = ScratchFiles::scratch();
        write_line_directive(out, 7, name.c_str());
        EXPECT_EQ(stream_contents(out), directive);
        std::fclose(out);
    }
}

// The directive back names the line after it, counting what the stream
// held before; a stream that ends inside a line gets a line end first.
TEST(LineDirective, BackNamesItsNextLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "#line 2 \"p.tbc\"\n"},
        {"one\n", "one\n#line 3 \"p.tbc\"\n"},
        {"one\ntwo", "one\ntwo\n#line 4 \"p.tbc\"\n"},
        {std::string(10000, '\n'), std::string(10000, '\n') + "#line 10002 \"p.tbc\"\n"},
    };
    for (const auto &[before, after] : cases) {
        SCOPED_TRACE(before.substr(0, 10));
        FILE *out = written(before);
        write_line_directive_back(out, "p.tbc");
        fputs("next\n", out);
        EXPECT_EQ(stream_contents(out), after + "next\n");
        std::fclose(out);
    }
}

// Each resume point of the copied text gets a directive back to the file
// copied into, with that file's line numbers.
TEST(LineDirective, CopyPutsDirectivesAtTheResumePoints) {
    const std::string copied = "grammar text\nmore;}own text\nlast\n";
    struct Case {
        std::vector<long> points;
        std::string result;  // after the two lines the target starts with
    };
    const std::vector<Case> cases = {
        {{}, copied},
        {{19}, "grammar text\nmore;}\n#line 6 \"p.tbc\"\nown text\nlast\n"},
        {{13, static_cast<long>(copied.size())},
         "grammar text\n#line 5 \"p.tbc\"\nmore;}own text\nlast\n#line 8 \"p.tbc\"\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        FILE *from = written(copied);
        FILE *to = written("banner\n\n");
        copy_with_line_directives(from, to, c.points, "p.tbc");
        EXPECT_EQ(stream_contents(to), "banner\n\n" + c.result);
        std::fclose(from);
        std::fclose(to);
    }
}

// The output names from the options, and the options from the command
// line, in-process.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "driver/options.h"
#include "driver/output_names.h"
#include "support/diagnostics.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// One row of the table: the option settings of a run and the six names expected from them. A null
// `file_prefix` or `output_file` stands for an option that was not given.
struct NamingCase {
    const char *grammar;
    bool fixed_names;  // -y
    bool posix_mode;
    const char *file_prefix;  // -b
    const char *output_file;  // -o
    // The braces in the table fill this by position: parser, header, listing, attributes, guards,
    // graph.
    OutputNames names;
};

// Compares field by field with EXPECT, so one row reports all of its wrong names at once. A name
// added to OutputNames goes unchecked until it gets a line here.
void expect_names(const OutputNames &got, const OutputNames &want) {
    EXPECT_EQ(got.parser, want.parser);
    EXPECT_EQ(got.header, want.header);
    EXPECT_EQ(got.listing, want.listing);
    EXPECT_EQ(got.attributes, want.attributes);
    EXPECT_EQ(got.guards, want.guards);
    EXPECT_EQ(got.graph, want.graph);
}

// Reads command lines in-process and keeps their words, which the options
// point into, as long as the object lives.
class CommandLines {
public:
    // The command line `words`, the program name first.
    Options parsed(std::vector<std::string> words) {
        // The words move into `kept_` before a pointer to them is taken; pointers into the
        // parameter would dangle once this call returns.
        std::vector<std::string> &kept = kept_.emplace_back(std::move(words));
        std::vector<char *> argv;
        for (std::string &word : kept) argv.push_back(word.data());
        // As in main's argv, a null pointer ends the array and is not counted in the argument
        // count.
        argv.push_back(nullptr);
        return parse_command_line(static_cast<int>(kept.size()), argv.data());
    }

private:
    // Growing a deque at its end leaves the earlier elements in place, so Options from earlier
    // calls stay usable after later ones.
    std::deque<std::vector<std::string>> kept_;
};

}  // namespace

TEST(OutputNames, FromEachNamingRule) {
    // With -o the parser name is taken as given and the other names are built from what is left
    // once a suffix is dropped: "parse.tbc.c" loses only ".c" and gives "parse.tbc.h", while
    // "parse.cc" has no such suffix and gives "parse.cc.h". Without -o, the ".y" of the grammar is
    // matched by case, so "calc.Y" stays whole, and -y drops the folder as well.
    const std::vector<NamingCase> cases = {
        {"calc.y", false, false, nullptr, nullptr,
         {"calc.tbc", "calc.tbh", "calc.out", "calc.sth", "calc.gdc", "calc.dot"}},
        {"dir/calc.y", false, false, nullptr, nullptr,
         {"dir/calc.tbc", "dir/calc.tbh", "dir/calc.out", "dir/calc.sth", "dir/calc.gdc", "dir/calc.dot"}},
        {"calc.Y", false, false, nullptr, nullptr,
         {"calc.Y.tbc", "calc.Y.tbh", "calc.Y.out", "calc.Y.sth", "calc.Y.gdc", "calc.Y.dot"}},
        {"dir/calc.y", true, false, nullptr, nullptr, {"y.tbc", "y.tbh", "y.out", "y.sth", "y.gdc", "y.dot"}},
        // POSIX mode, whatever -y says.
        {"dir/calc.y", false, true, nullptr, nullptr,
         {"y.tab.c", "y.tab.h", "y.output", "y.tab.sth", "y.tab.gdc", "y.dot"}},
        {"calc.y", true, true, nullptr, nullptr,
         {"y.tab.c", "y.tab.h", "y.output", "y.tab.sth", "y.tab.gdc", "y.dot"}},
        // -b in either mode, over -y.
        {"calc.y", true, false, "out/p", nullptr,
         {"out/p.tab.c", "out/p.tab.h", "out/p.output", "out/p.tab.sth", "out/p.tab.gdc", "out/p.dot"}},
        {"calc.y", false, true, "p", nullptr,
         {"p.tab.c", "p.tab.h", "p.output", "p.tab.sth", "p.tab.gdc", "p.dot"}},
        // -o over everything; one suffix, .c or .tbc, makes way for the others.
        {"calc.y", true, true, "p", "parse.c",
         {"parse.c", "parse.h", "parse.output", "parse.sth", "parse.gdc", "parse.dot"}},
        {"calc.y", false, false, nullptr, "sub/parse.tbc",
         {"sub/parse.tbc", "sub/parse.h", "sub/parse.output", "sub/parse.sth", "sub/parse.gdc", "sub/parse.dot"}},
        {"calc.y", false, false, nullptr, "parse",
         {"parse", "parse.h", "parse.output", "parse.sth", "parse.gdc", "parse.dot"}},
        {"calc.y", false, false, nullptr, "parse.tbc.c",
         {"parse.tbc.c", "parse.tbc.h", "parse.tbc.output", "parse.tbc.sth", "parse.tbc.gdc", "parse.tbc.dot"}},
        {"calc.y", false, false, nullptr, "parse.cc",
         {"parse.cc", "parse.cc.h", "parse.cc.output", "parse.cc.sth", "parse.cc.gdc", "parse.cc.dot"}},
    };
    for (const NamingCase &c : cases) {
        // A null `output_file` is shown as "-", because appending a null pointer to a std::string
        // is undefined.
        SCOPED_TRACE(std::string(c.grammar) + " -o " + (c.output_file ? c.output_file : "-"));
        Options options;
        options.grammar_file_name = c.grammar;
        options.fixed_names_flag = c.fixed_names;
        options.posix_mode = c.posix_mode;
        options.file_prefix = c.file_prefix;
        options.output_file_name = c.output_file;
        expect_names(output_names(options), c.names);
    }
}

TEST(OutputNames, PosixNameIsTheProgramsNameLessItsFolder) {
    const std::string posix = posix_command_name;
    std::string upper = posix;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string &name : {posix, "/usr/bin/" + posix, "./" + posix, "bin\\" + posix})
        EXPECT_TRUE(has_posix_name(name.c_str())) << name;
    // Only the part after the last separator counts, and it must match exactly: a suffix, a
    // prefix, another case or an empty name all fail.
    for (const std::string &name : {std::string("murla"), posix + "/murla", posix + ".sh", "my" + posix, upper,
                                    std::string()})
        EXPECT_FALSE(has_posix_name(name.c_str())) << name;
    EXPECT_FALSE(has_posix_name(nullptr));
}

// The options that only store their value: attached or separate, in
// either case outside POSIX mode, the first value given staying.
TEST(CommandLine, StoresTheArgumentsOfTheOptions) {
    // Must outlive `options`, whose strings point into the words kept here.
    CommandLines lines;
    const auto parsed = [&](std::vector<std::string> words) { return lines.parsed(std::move(words)); };
    // Flags can share one word: l and t are read singly, then p takes the rest, "zz", as its
    // value.
    Options options = parsed({"murla", "-ltpzz", "g.y"});
    EXPECT_TRUE(options.no_line_directives);
    EXPECT_TRUE(options.debug_flag);
    EXPECT_STREQ(options.symbol_prefix, "zz");
    EXPECT_STREQ(options.grammar_file_name, "g.y");
    EXPECT_FALSE(options.posix_mode);

    // Options are also read after the grammar name. -b takes the next word, -o the rest of its
    // own.
    options = parsed({"murla", "g.y", "-P", "calc_", "-L", "-b", "out", "-oparse.c"});
    EXPECT_STREQ(options.symbol_prefix, "calc_");
    EXPECT_TRUE(options.no_line_directives);
    EXPECT_FALSE(options.debug_flag);
    EXPECT_STREQ(options.file_prefix, "out");
    EXPECT_STREQ(options.output_file_name, "parse.c");

    CaptureStderr();
    // The second prefix, "b_", is dropped with a warning, and the -t after it still takes effect.
    // POSIX mode comes from the program name alone.
    options = parsed({std::string("/usr/bin/") + posix_command_name, "-p", "a_", "g.y", "-pb_", "-t"});
    EXPECT_EQ(GetCapturedStderr(), "warning: repeated arguments ignored\n");
    EXPECT_STREQ(options.symbol_prefix, "a_");
    EXPECT_TRUE(options.debug_flag);
    EXPECT_TRUE(options.posix_mode);

    options = parsed({"murla", "g.y"});
    EXPECT_EQ(options.symbol_prefix, nullptr);
    EXPECT_EQ(options.file_prefix, nullptr);
    EXPECT_EQ(options.output_file_name, nullptr);
    EXPECT_FALSE(options.no_line_directives || options.debug_flag || options.version_request);

    CaptureStderr();
    EXPECT_THROW(parsed({posix_command_name, "-T", "g.y"}), RunEnd);
    // Finding the text at position 0 checks only how the message begins, so the usage text can
    // change freely. The message says "murla" even under the POSIX name.
    EXPECT_EQ(GetCapturedStderr().rfind("murla: illegal option:  -T\nusage: ", 0), 0u);
}

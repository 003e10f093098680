// The directory search and the forming of output names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver/file_search.h"
#include "driver/files.h"
#include "driver/installation.h"
#include "driver/options.h"
#include "support/cli_run.h"

using test_support::Scene;
using test_support::TempDir;

namespace {

using Paths = std::vector<std::string>;

std::string read_and_close(FILE *stream) {
    std::string text;
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    std::fclose(stream);
    return text;
}

}  // namespace

TEST(DriverSearch, CandidatesAlongAList) {
    const std::string d200(200, 'd');
    struct Case {
        std::string list;
        std::string name;
        Paths candidates;
    };
    const std::vector<Case> cases = {
        {"a;;b;", "name", {"a/name", "b/name"}},
        {";a", "name", {"a/name"}},
        {"", "name", {}},
        {";;", "name", {}},
        {"a:b", "name", {"a/name", "b/name"}},
        // The '/' goes in even after a trailing separator.
        {"dir/", "name", {"dir//name"}},
        // Only the name part of the requested name is appended...
        {"lib", "sub/dir\\g.y", {"lib/g.y"}},
        // ...whole, however long: no entry, name or list is cut.
        {"lib", "abcdefghijklmnopqrstuvwxyz.y", {"lib/abcdefghijklmnopqrstuvwxyz.y"}},
        {d200 + ";b", "murla.sim", {d200 + "/murla.sim", "b/murla.sim"}},
        {std::string(1200, 'x') + ";abcdef", "name", {std::string(1200, 'x') + "/name", "abcdef/name"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list.substr(0, 20) + " / " + c.name);
        EXPECT_EQ(search_candidates(c.list.c_str(), c.name.c_str()), c.candidates);
    }
}

TEST(DriverSearch, NamePart) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/b/c.y", "c.y"}, {"a\\b.y", "b.y"}, {"a/b\\c/d.y", "d.y"},
        {"c.y", "c.y"},     {"dir/", ""},      {"C:g.y", "C:g.y"},
    };
    for (const auto &[path, part] : cases) EXPECT_EQ(name_part(path.c_str()), part) << path;
}

TEST(DriverSearch, OutputNames) {
    struct Case {
        const char *grammar;
        bool fixed_names;
        std::string base;
    };
    const std::vector<Case> cases = {
        {"calc.y", 0, "calc"},       {"calc", 0, "calc"},     {"calc.Y", 0, "calc.Y"},
        {"calc.yy", 0, "calc.yy"},   {".y", 0, ""},           {"y", 0, "y"},
        {"dir/calc.y", 0, "dir/calc"}, {"dir.y/calc", 0, "dir.y/calc"},
        {"dir/calc.y", 1, "y"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grammar);
        Options options;
        options.grammar_file_name = c.grammar;
        options.fixed_names_flag = c.fixed_names;
        DriverFiles files;
        files.form_output_names(options);
        EXPECT_EQ(files.parser_file_name, c.base + ".tbc");
        EXPECT_EQ(files.defines_file_name, c.base + ".tbh");
        EXPECT_EQ(files.report_file_name, c.base + ".out");
        EXPECT_EQ(files.attrs_file_name, c.base + ".sth");
        EXPECT_EQ(files.guard_file_name, c.base + ".gdc");
    }
}

// Each place the search looks holds a copy of the file naming that place.
// Reading and then deleting the copy found shows each step of the order.
// Last comes the skeleton folder beside the running program; for this test
// program that is the build tree's share/murla, which holds murla.sim but
// no g.y.
TEST(DriverSearch, ReadingSearchesInOrder) {
    struct Case {
        std::string requested;
        const char *vezuzero;
        Paths places;  // in the order they must be found
        bool installed;  // found at last beside the program
    };
    const std::vector<Case> cases = {
        {"sub/g.y", "v1;v2", {"g.y", "sub/g.y", "v1/g.y", "v2/g.y", "p1/g.y", "p2/g.y"}, false},
        // With no directory part the current directory is tried twice.
        {"murla.sim", nullptr, {"murla.sim", "p1/murla.sim", "p2/murla.sim"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.requested);
        TempDir dir;
        for (const auto &place : c.places) dir.write(place, place);
        Scene scene(dir.path(), {{"VEZUZERO", c.vezuzero}, {"PATH", "p1;p2"}});
        for (const auto &place : c.places) {
            FILE *found = search_open("VEZUZERO", c.requested.c_str(), "r");
            ASSERT_NE(found, nullptr) << place;
            EXPECT_EQ(read_and_close(found), place);
            std::filesystem::remove(place);
        }
        FILE *last = search_open("VEZUZERO", c.requested.c_str(), "r");
        if (c.installed) {
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(read_and_close(last), test_support::read_file(installed_file("murla.sim")));
        } else {
            EXPECT_EQ(last, nullptr);
        }
    }
}

// The grammar file: a name with a directory part opens only that path; a
// bare name is searched for as above, but not beside the program, where
// the skeletons lie (the build tree's share/murla holds murla.sim).
TEST(DriverSearch, GrammarSearch) {
    struct Case {
        std::string requested;
        Paths places;  // in the order they must be found
    };
    const std::vector<Case> cases = {
        {"sub/g.y", {"sub/g.y"}},
        {"murla.sim", {"murla.sim", "v1/murla.sim", "p1/murla.sim"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.requested);
        TempDir dir;
        for (const char *place : {"g.y", "v1/g.y", "p1/g.y"}) dir.write(place, place);
        for (const auto &place : c.places) dir.write(place, place);
        Scene scene(dir.path(), {{"VEZUZERO", "v1"}, {"PATH", "p1"}});
        for (const auto &place : c.places) {
            FILE *found = search_grammar("VEZUZERO", c.requested.c_str());
            ASSERT_NE(found, nullptr) << place;
            EXPECT_EQ(read_and_close(found), place);
            std::filesystem::remove(place);
        }
        EXPECT_EQ(search_grammar("VEZUZERO", c.requested.c_str()), nullptr);
    }
}

// Writing never searches: if the named directory is missing, nothing is
// created anywhere else.
TEST(DriverSearch, WritingOpensExactlyTheNameGiven) {
    TempDir dir;
    dir.write("v/placeholder", "");
    Scene scene(dir.path(), {{"VEZUZERO", "v"}, {"PATH", "v"}});
    for (const char *mode : {"w", "w+"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(search_open("VEZUZERO", "out/x.out", mode), nullptr);
        EXPECT_FALSE(std::filesystem::exists("x.out"));
        EXPECT_FALSE(std::filesystem::exists("v/x.out"));
    }
    std::filesystem::create_directory("out");
    FILE *stream = search_open("VEZUZERO", "out/x.out", "w");
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
    EXPECT_TRUE(std::filesystem::exists("out/x.out"));
    EXPECT_FALSE(std::filesystem::exists("x.out"));
}

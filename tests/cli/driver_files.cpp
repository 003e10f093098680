// Files end to end: output names, the directory search for the grammar and
// the skeleton, and files that cannot be opened or created.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/cli_run.h"

using test_support::Env;
using test_support::run_murla;
using test_support::TempDir;

namespace fs = std::filesystem;

namespace {

const char *const valid_grammar = "%token NUM\n%%\nline : NUM ;\n";
const char *const earlier_parser = "earlier parser\n";

// The parser file's new file ("g.tbc." and six characters) while it is
// written, and the working files ("ac", "at", "ta" and six characters)
// that murla once made in the current directory.
bool is_temporary(const std::string &name) {
    auto prefix = name.substr(0, 2);
    return name.find(".tbc.") != std::string::npos || prefix == "ac" || prefix == "at" ||
           prefix == "ta";
}

void expect_no_temporaries(const TempDir &dir) {
    for (const auto &name : dir.files()) EXPECT_FALSE(is_temporary(name)) << name;
}

}  // namespace

TEST(DriverFiles, OutputNamesFollowTheGrammarFileName) {
    struct Case {
        std::string grammar;  // written in the directory, and passed to murla
        std::vector<std::string> options;
        std::vector<std::string> outputs;
    };
    const std::vector<Case> cases = {
        {"calc.y", {"-dv"}, {"calc.out", "calc.tbc", "calc.tbh"}},
        {"calc", {}, {"calc.tbc"}},
        {"calc.Y", {}, {"calc.Y.tbc"}},
        {"calc.yy", {}, {"calc.yy.tbc"}},
        {".y", {}, {".tbc"}},
        // The directory part stays in the base: outputs go beside the grammar.
        {"sub/calc.y", {"-v"}, {"sub/calc.out", "sub/calc.tbc"}},
        {"sub/calc.y", {"-y", "-d"}, {"y.tbc", "y.tbh"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grammar);
        TempDir dir;
        dir.write(c.grammar, valid_grammar);
        auto args = c.options;
        args.push_back(c.grammar);
        auto result = run_murla(dir.path(), args);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        size_t expected_count = 1;  // the grammar itself
        for (const auto &name : c.outputs) {
            EXPECT_TRUE(dir.exists(name)) << name;
            if (name.find('/') == std::string::npos) ++expected_count;
        }
        if (c.grammar.find('/') != std::string::npos) --expected_count;
        EXPECT_EQ(dir.files().size(), expected_count);
        expect_no_temporaries(dir);
    }
}

// Where the grammar and murla.sim are found.  `setup` places the files and
// sets the environment; the skeletons folder is test_support::skeleton_dir().
TEST(DriverFiles, GrammarAndSkeletonAreFoundAlongTheSearch) {
    const std::string skeletons = test_support::skeleton_dir();
    struct Case {
        const char *what;
        std::function<void(const TempDir &, Env &)> setup;
    };
    const std::vector<Case> cases = {
        {"grammar in a VEZUZERO directory",
         [&](const TempDir &dir, Env &env) {
             dir.write("lib/g.y", valid_grammar);
             env.set["VEZUZERO"] = dir.file("none") + ";" + skeletons + ";" + dir.file("lib");
         }},
        {"grammar in a PATH directory",
         [&](const TempDir &dir, Env &env) {
             dir.write("lib/g.y", valid_grammar);
             env.set["PATH"] = dir.file("lib");
         }},
        {"skeleton in the current directory",
         [&](const TempDir &dir, Env &env) {
             dir.write("g.y", valid_grammar);
             fs::copy_file(skeletons + "/murla.sim", dir.file("murla.sim"));
             env.unset = {"VEZUZERO", "PATH"};
         }},
        {"skeleton along PATH split at ';'",
         [&](const TempDir &dir, Env &env) {
             dir.write("g.y", valid_grammar);
             env.unset = {"VEZUZERO"};
             env.set["PATH"] = dir.file("none") + ";;" + skeletons + ";";
         }},
        {"skeleton along PATH split at ':'",
         [&](const TempDir &dir, Env &env) {
             dir.write("g.y", valid_grammar);
             env.unset = {"VEZUZERO"};
             env.set["PATH"] = dir.file("none") + ":" + skeletons;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Env env;
        c.setup(dir, env);
        auto result = run_murla(dir.path(), {"g.y"}, env);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_TRUE(dir.exists("g.tbc"));
        expect_no_temporaries(dir);
    }
}

// A skeleton folder whose path is longer than 150 characters is found
// through VEZUZERO and through PATH, as any other folder: the parser is
// built around the skeleton placed there.
TEST(DriverFiles, SkeletonFolderWithALongPath) {
    for (const char *variable : {"VEZUZERO", "PATH"}) {
        SCOPED_TRACE(variable);
        TempDir dir;
        const std::string folder =
            dir.file(std::string(60, 'a') + "/" + std::string(60, 'b') + "/" + std::string(40, 'c'));
        ASSERT_GT(folder.size(), 150u);
        dir.write(folder.substr(dir.path().size() + 1) + "/murla.sim", "/* the long folder's skeleton */\n$");
        dir.write("g.y", valid_grammar);
        Env env;
        env.unset = {"VEZUZERO"};
        env.set[variable] = dir.file("none") + ":" + folder;
        auto result = run_murla(dir.path(), {"g.y"}, env);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_NE(dir.read("g.tbc").find("/* the long folder's skeleton */\n"), std::string::npos);
    }
}

// A grammar named with a directory part is read from exactly there: a
// file of the same name in the current directory (a stale copy, say) is
// not looked at.  The outputs go beside the grammar read.
TEST(DriverFiles, GrammarNamedWithADirectoryIsReadFromThere) {
    TempDir dir;
    dir.write("calc.y", "%token STALE\n%%\nline : STALE ;\n");
    dir.write("sub/calc.y", "%token FRESH\n%%\nline : FRESH ;\n");
    auto result = run_murla(dir.path(), {"-d", "sub/calc.y"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(dir.read("sub/calc.tbh").rfind("#define\tFRESH\t258\n\n", 0), 0u);
    std::string parser = dir.read("sub/calc.tbc");
    EXPECT_NE(parser.find("#define\tFRESH\t258\n"), std::string::npos);
    EXPECT_EQ(parser.find("STALE"), std::string::npos);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"calc.y"});
}

// Every file that cannot be opened or created ends the run with code 2 and
// the system's report, leaves no temporary file and no new or changed
// g.tbc.  Running as root defeats permission bits, so "cannot be opened"
// is made by a missing file, a missing directory, or a directory standing
// where a file should be.
TEST(DriverFiles, FilesThatCannotBeOpenedEndTheRunWithCodeTwo) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> directories;  // made before the run
        std::vector<std::string> grammars;     // copies of g.y made before the run
        bool hide_skeletons;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"none.y"}, {}, {}, false, "murla: none.y: No such file or directory\n"},
        // A directory is passed over; the report names the last attempt,
        // a directory of PATH (the skeleton folder beside the program is
        // no place for a grammar).
        {{"d.y"}, {"d.y"}, {}, false, "murla: d.y: No such file or directory\n"},
        {{"g.y"}, {}, {}, true, "murla: murla.sim: No such file or directory\n"},
        // A name with a directory part is read from exactly there, though
        // the current directory holds a g.y.
        {{"out/g.y"}, {}, {}, false, "murla: out/g.y: No such file or directory\n"},
        {{"-v", "out/g.y"}, {"out", "out/g.out"}, {"out/g.y"}, false,
         "murla: out/g.out: Is a directory\n"},
        {{"-d", "out/g.y"}, {"out", "out/g.tbh"}, {"out/g.y"}, false,
         "murla: out/g.tbh: Is a directory\n"},
        {{"-v", "g.y"}, {"g.out"}, {}, false, "murla: g.out: Is a directory\n"},
        {{"-g", "g.y"}, {"g.dot"}, {}, false, "murla: g.dot: Is a directory\n"},
        // The parser file itself cannot be created at the very end.
        {{"-v", "sub/g.y"}, {"sub", "sub/g.tbc"}, {"sub/g.y"}, false,
         "murla: sub/g.tbc: Is a directory\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.err);
        TempDir dir;
        dir.write("g.y", valid_grammar);
        dir.write("g.tbc", earlier_parser);
        for (const auto &name : c.directories) fs::create_directory(dir.file(name));
        for (const auto &name : c.grammars) dir.write(name, valid_grammar);
        // Hidden skeletons: VEZUZERO and PATH lead nowhere, and a copy of
        // murla runs whose own prefix holds none either.
        const Env hidden{{{"VEZUZERO", dir.file("none")}, {"PATH", dir.file("none")}}, {}};
        auto result = c.hide_skeletons ? test_support::run_program(
                                             dir.path(), test_support::copy_murla(dir, "bare"), c.args, hidden)
                                       : run_murla(dir.path(), c.args);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(dir.files(), (std::vector<std::string>{"g.tbc", "g.y"}));
        EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
    }
}

// No temporary file goes in the current directory: a run from one that
// refuses new files (/proc, even to root) writes its outputs beside the
// grammar as usual.
TEST(DriverFiles, CurrentDirectoryThatRefusesNewFilesIsNotWritten) {
    TempDir dir;
    dir.write("g.y", valid_grammar);
    auto result = run_murla("/proc", {"-v", dir.file("g.y")});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"g.out", "g.tbc", "g.y"}));
}

// A grammar error ends the run with code 1 after the file is open: an
// earlier parser file stays, the listing stays, nothing else is left.
TEST(DriverFiles, GrammarErrorLeavesTheEarlierParserFile) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"junk\n%%\nline : NUM ;\n", "\"g.y\", line 1: "},
        {"%token NUM\n%%\n", "\"g.y\", line 3: "},
    };
    for (const auto &[grammar, position] : cases) {
        SCOPED_TRACE(grammar);
        TempDir dir;
        dir.write("g.y", grammar);
        dir.write("g.tbc", earlier_parser);
        auto result = run_murla(dir.path(), {"-v", "g.y"});
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err.rfind(position, 0), 0u) << result.err;
        EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
        EXPECT_EQ(dir.files(), (std::vector<std::string>{"g.out", "g.tbc", "g.y"}));
    }
}

// %semantic_parser switches once: the .sth file holds the declarations from
// before the first switch, then those after it, and the repeat changes
// nothing.
TEST(DriverFiles, SemanticParserFilesKeepTextFromBeforeTheSwitch) {
    TempDir dir;
    dir.write("g.y",
              "%{\nint before_switch;\n%}\n%semantic_parser\n%{\nint after_switch;\n%}\n"
              "%semantic_parser\n%token NUM\n%%\nline : NUM ;\n");
    auto result = run_murla(dir.path(), {"g.y"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"g.gdc", "g.sth", "g.tbc", "g.y"}));
    const std::string attrs = dir.read("g.sth");
    const auto before = attrs.find("int before_switch;");
    const auto after = attrs.find("int after_switch;");
    ASSERT_NE(before, std::string::npos) << attrs;
    ASSERT_NE(after, std::string::npos) << attrs;
    EXPECT_LT(before, after);
}

// A grammar saved with CR LF line ends reads like the same grammar with LF
// ends: same lines in messages, and no carriage return reaches the parser.
TEST(DriverFiles, CarriageReturnLineEndsReadAsPlainLineEnds) {
    TempDir dir;
    dir.write("crlf.y", "%token NUM\r\n%{\r\nint x;\r\n%}\r\n%%\r\nline : NUM ;\r\n%%\r\nint y;\r\n");
    auto result = run_murla(dir.path(), {"crlf.y"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::string parser = dir.read("crlf.tbc");
    EXPECT_EQ(parser.find('\r'), std::string::npos);
    EXPECT_NE(parser.find("#line 7 \"crlf.y\"\n\nint y;\n"), std::string::npos);

    dir.write("bad.y", "%token NUM\r\n%%\r\nline : NUM ;\r\n  : ;\r\n");
    auto bad = run_murla(dir.path(), {"bad.y"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find("\"bad.y\", line 4: "), std::string::npos) << bad.err;
}

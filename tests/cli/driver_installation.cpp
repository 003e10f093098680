// A copy of murla laid out as an installed prefix, <prefix>/bin/murla with
// <prefix>/share/murla/, finds the skeletons of its own prefix after every
// other place of the search, however it is called and wherever the prefix
// is moved.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/cli_run.h"

using test_support::Env;
using test_support::RunResult;
using test_support::TempDir;

namespace fs = std::filesystem;

namespace {

const char *const plain_grammar = "%token NUM\n%%\nline : NUM ;\n";
const char *const semantic_grammar = "%semantic_parser\n%token NUM\n%%\nline : NUM ;\n";

// A skeleton that only says where it lies; the parser file then holds
// that text.
std::string marker(const std::string &place) { return "skeleton from " + place + "\n"; }

// Runs `program` on g.y in <dir>/work with VEZUZERO and PATH unset unless
// `env` sets them.
RunResult run_in_work(const TempDir &dir, const std::string &program, Env env = {}) {
    for (const char *name : {"VEZUZERO", "PATH"})
        if (!env.set.count(name)) env.unset.push_back(name);
    return test_support::run_program(dir.file("work"), program, {"g.y"}, env);
}

}  // namespace

TEST(DriverInstallation, SkeletonsOfTheOwnPrefixComeLast) {
    struct Case {
        const char *what;
        const char *grammar;
        // Places marker skeletons besides the prefix's own and sets the
        // environment; returns the place whose skeleton must be used.
        std::function<std::string(const TempDir &, Env &)> setup;
    };
    const std::vector<Case> cases = {
        {"only the prefix", plain_grammar, [](const TempDir &, Env &) { return "prefix"; }},
        {"semantic skeleton from the prefix", semantic_grammar,
         [](const TempDir &, Env &) { return "prefix"; }},
        {"VEZUZERO first", plain_grammar,
         [](const TempDir &dir, Env &env) {
             dir.write("v/murla.sim", marker("VEZUZERO"));
             env.set["VEZUZERO"] = dir.file("v");
             return "VEZUZERO";
         }},
        {"PATH before the prefix", plain_grammar,
         [](const TempDir &dir, Env &env) {
             dir.write("p/murla.sim", marker("PATH"));
             env.set["PATH"] = dir.file("none") + ":" + dir.file("p");
             return "PATH";
         }},
        {"current directory first", plain_grammar,
         [](const TempDir &dir, Env &) {
             dir.write("work/murla.sim", marker("work"));
             return "work";
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string murla = test_support::copy_murla(dir, "prefix");
        dir.write("prefix/share/murla/murla.sim", marker("prefix"));
        dir.write("prefix/share/murla/murla.hai", marker("prefix"));
        dir.write("work/g.y", c.grammar);
        Env env;
        std::string place = c.setup(dir, env);
        RunResult result = run_in_work(dir, murla, env);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_NE(dir.read("work/g.tbc").find(marker(place)), std::string::npos);
    }
}

// The skeleton folder of the prefix is for the skeletons: a grammar that
// lies only there is not found, while the skeletons still come from it.
TEST(DriverInstallation, GrammarIsNotLookedForInTheSkeletonFolder) {
    TempDir dir;
    std::string murla = test_support::copy_murla(dir, "prefix");
    dir.write("prefix/share/murla/murla.sim", marker("prefix"));
    dir.write("prefix/share/murla/g.y", plain_grammar);
    fs::create_directories(dir.file("work"));
    RunResult result = run_in_work(dir, murla);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err, "murla: g.y: No such file or directory\n");
    EXPECT_FALSE(dir.exists("work/g.tbc"));

    dir.write("work/g.y", plain_grammar);
    result = run_in_work(dir, murla);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(dir.read("work/g.tbc").find(marker("prefix")), std::string::npos);
}

// /proc/self/exe names the program itself, so a link to it elsewhere, and
// the whole prefix moved, still find the prefix's skeletons; the real ones
// make a parser that compiles.
TEST(DriverInstallation, LinkedOrMovedPrefixFindsItsSkeletons) {
    TempDir dir;
    test_support::copy_murla(dir, "prefix");
    for (const char *name : {"murla.sim", "murla.hai"})
        dir.write(std::string("prefix/share/murla/") + name,
                  test_support::read_file(test_support::skeleton_dir() + "/" + name));
    dir.write("work/g.y", std::string(plain_grammar) +
                              "%%\nint yylex(void) { return 0; }\n"
                              "void yyerror(const char *m) { (void) m; }\n"
                              "int main(void) { return yyparse(); }\n");
    fs::rename(dir.file("prefix"), dir.file("moved"));
    fs::create_directories(dir.file("links"));
    fs::create_symlink(dir.file("moved/bin/murla"), dir.file("links/murla"));
    for (const char *program : {"moved/bin/murla", "links/murla"}) {
        SCOPED_TRACE(program);
        fs::remove(dir.file("work/g.tbc"));
        RunResult result = run_in_work(dir, dir.file(program));
        ASSERT_EQ(result.exit_code, 0) << result.err;
        RunResult built = test_support::run_shell(
            dir.file("work"), std::string(MURLA_C_COMPILER) + " -x c g.tbc -o g 2>&1");
        EXPECT_EQ(built.exit_code, 0) << built.out;
    }
}

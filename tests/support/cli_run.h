// Test helpers that run the built murla (or any program) in a scratch
// directory and report what it did.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// A fresh directory under the system temporary directory, removed with
// everything in it when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    void write(const std::string &name, const std::string &text) const;
    std::string read(const std::string &name) const;
    bool exists(const std::string &name) const;
    // Names of the plain files directly inside the directory, sorted.
    std::vector<std::string> files() const;

private:
    std::string path_;
};

struct RunResult {
    int exit_code = -1;   // exit status, or 128 + signal number
    std::string out;      // standard output
    std::string err;      // standard error
};

// Environment changes for a run: a value sets the variable, a missing
// optional (an empty map entry made with unset()) removes it.
struct Env {
    std::map<std::string, std::string> set;
    std::vector<std::string> unset;
};

// Runs `program` with `args` in `dir`, with standard input from /dev/null.
RunResult run_program(const std::string &dir, const std::string &program,
                      const std::vector<std::string> &args, const Env &env = {});

// Runs the built murla in `dir`.  Unless the caller's env says otherwise,
// VEZUZERO points at the project's skeletons/ folder.
RunResult run_murla(const std::string &dir, const std::vector<std::string> &args,
                    Env env = {});

// What a run of murla on g.y did in a fresh directory that held an earlier
// parser file g.tbc (earlier_parser_text): the exit code, standard error
// and g.tbc as the run left it.
inline constexpr const char *earlier_parser_text = "earlier parser\n";
struct RunOverEarlier {
    int exit_code = -1;
    std::string err;
    std::string parser;
};

// Runs murla with `options` and g.y, whose text is `grammar`, in such a
// directory, and checks that none of the working files ("ac", "at", "ta"
// and six characters) that murla once made there is left.
RunOverEarlier run_over_earlier_parser(const std::string &grammar,
                                       const std::vector<std::string> &options = {});

// Copies the built murla to <dir>/<prefix>/bin/murla, the layout of an
// installed prefix, and returns that path.  The copy looks for its own
// skeletons in <dir>/<prefix>/share/murla, which is left to the caller.
std::string copy_murla(const TempDir &dir, const std::string &prefix);

// The folder of the built skeletons, murla.sim and murla.hai.
const std::string &skeleton_dir();

// For code run in-process: makes `dir` the working directory and sets the
// given variables (unsets those with a null value), and puts the directory
// and the variables back when the object goes.
class Scene {
public:
    Scene(const std::string &dir, const std::vector<std::pair<std::string, const char *>> &vars);
    ~Scene();
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

private:
    std::filesystem::path old_dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Runs a shell command line in `dir` (for compiling generated parsers).
RunResult run_shell(const std::string &dir, const std::string &command);

std::string read_file(const std::string &path);

// Everything written to `stream` so far: flushes it, rewinds it and reads
// it to its end.
std::string stream_contents(FILE *stream);

}  // namespace test_support

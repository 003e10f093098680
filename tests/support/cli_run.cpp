/*
 * Runs programs as child processes in a chosen directory and hands back their exit code and
 * output, with scratch directories and environment changes for the tests around them. run_murla
 * and run_shell both end in run_program, which forks, redirects the standard streams and execs;
 * run_over_earlier_parser combines TempDir with run_murla. In the parent, a temporary file or a
 * fork that cannot be made throws, while a child that never reaches its program reports only exit
 * code 126 or 127. TempDir and Scene undo their work in their destructors, so both must outlive
 * whatever relies on them.
 */
#include "support/cli_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace test_support {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "murla-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the path is taken from pattern only after the
    // call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Removing entries needs write and search permission on the directory, which a test may have
    // taken away. Errors go to the ignored code because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void TempDir::write(const std::string &name, const std::string &text) const {
    fs::path target = fs::path(path_) / name;
    // The name may hold subdirectories, which are made here; an existing file is overwritten.
    fs::create_directories(target.parent_path());
    std::ofstream stream(target, std::ios::binary);
    stream << text;
}

std::string TempDir::read(const std::string &name) const { return read_file(file(name)); }

bool TempDir::exists(const std::string &name) const { return fs::exists(file(name)); }

std::vector<std::string> TempDir::files() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(path_))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so sorting makes the result comparable with an
    // expected list.
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened yields an empty string, the same as an empty file.
std::string read_file(const std::string &path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::string stream_contents(FILE *stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    // The int keeps EOF apart from a byte of value 255.
    for (int c; (c = std::getc(stream)) != EOF;) text += static_cast<char>(c);
    return text;
}

namespace {

std::string drain(int fd) {
    std::string text;
    char buffer[65536];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    return text;
}

// Reads the child's stdout and stderr into strings.  They are sent to
// temporary files first, so a child that writes a lot to both never blocks.
int temp_fd(std::string &name) {
    // mkstemp writes the real name into the caller's string, which is needed later to unlink the
    // file.
    name = (fs::temp_directory_path() / "murla-out-XXXXXX").string();
    int fd = mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    return fd;
}

}  // namespace

RunResult run_program(const std::string &dir, const std::string &program,
                      const std::vector<std::string> &args, const Env &env) {
    std::string out_name, err_name;
    int out_fd = temp_fd(out_name);
    int err_fd = temp_fd(err_name);

    // The pointers refer to the strings of program and args without copying them. execv needs the
    // closing null.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const auto &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int in_fd = open("/dev/null", O_RDONLY);
        dup2(in_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        // The directory changes before execv, so a relative program path is looked up from dir.
        // execv does not search PATH.
        if (chdir(dir.c_str()) != 0) _exit(126);
        // Removals come first, so a name found in both lists ends up set.
        for (const auto &name : env.unset) unsetenv(name.c_str());
        for (const auto &[name, value] : env.set) setenv(name.c_str(), value.c_str(), 1);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit leaves without flushing stdio buffers inherited
        // from the parent, whose text would otherwise appear twice.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);

    RunResult result;
    // A child killed by signal 11, for example, gives 139.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The child wrote through duplicates of these descriptors, which share one file offset, so it
    // now stands after the output. Without the rewind drain would read nothing.
    lseek(out_fd, 0, SEEK_SET);
    lseek(err_fd, 0, SEEK_SET);
    result.out = drain(out_fd);
    result.err = drain(err_fd);
    close(out_fd);
    close(err_fd);
    unlink(out_name.c_str());
    unlink(err_name.c_str());
    return result;
}

const std::string &skeleton_dir() {
    static const std::string dir = MURLA_SKELETONS;
    return dir;
}

std::string copy_murla(const TempDir &dir, const std::string &prefix) {
    fs::path bin = fs::path(dir.file(prefix)) / "bin";
    fs::create_directories(bin);
    // copy_file throws if the target exists, so a prefix serves once per directory.
    fs::copy_file(MURLA_EXE, bin / "murla");
    return (bin / "murla").string();
}

RunResult run_murla(const std::string &dir, const std::vector<std::string> &args, Env env) {
    // A request to unset the variable counts as well: run_program sets after it unsets, so a
    // default added here would defeat it.
    bool mentioned = env.set.count("VEZUZERO") != 0;
    for (const auto &name : env.unset) mentioned = mentioned || name == "VEZUZERO";
    if (!mentioned) env.set["VEZUZERO"] = skeleton_dir();
    return run_program(dir, MURLA_EXE, args, env);
}

RunOverEarlier run_over_earlier_parser(const std::string &grammar,
                                       const std::vector<std::string> &options) {
    TempDir dir;
    dir.write("g.y", grammar);
    dir.write("g.tbc", earlier_parser_text);
    std::vector<std::string> args = options;
    args.push_back("g.y");
    const RunResult result = run_murla(dir.path(), args);
    for (const auto &name : dir.files()) {
        const std::string prefix = name.substr(0, 2);
        EXPECT_FALSE(prefix == "ac" || prefix == "at" || prefix == "ta") << name;
    }
    // The file is read while dir still exists; a g.tbc that the run removed shows as empty text.
    return {result.exit_code, result.err, dir.read("g.tbc")};
}

Scene::Scene(const std::string &dir,
             const std::vector<std::pair<std::string, const char *>> &vars)
    : old_dir_(fs::current_path()) {
    for (const auto &[name, value] : vars) {
        const char *old = std::getenv(name.c_str());
        // The old value is copied before setenv can invalidate getenv's pointer. An empty optional
        // means the variable was not set, which differs from being set to nothing.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    fs::current_path(dir);
}

Scene::~Scene() {
    fs::current_path(old_dir_);
    for (const auto &[name, value] : saved_) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

RunResult run_shell(const std::string &dir, const std::string &command) {
    return run_program(dir, "/bin/sh", {"-c", command});
}

}  // namespace test_support

// fuzz_generator: the whole run of murla, in this process, with the
// fuzzer's bytes as the grammar file: `murla -dve g.y` on the bytes as
// they are (the conflict examples included), then, when that run
// succeeds, `murla -d --direct g.y` (the automaton written as code), and
// `murla -dv g.y` with "%semantic_parser" in front of them.  Each run
// works in a scratch directory of this process, where every file can be
// written, and finds the skeletons through the usual search (the program
// lies in bin/ beside the build tree's share/murla/).  A run must end with
// code 0 or 1, leave no temporary file behind, and leave a parser file
// exactly when it succeeds.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/run.h"

namespace {

namespace fs = std::filesystem;

std::string scratch_dir;
std::filesystem::path start_dir;

[[noreturn]] void fault(const std::string &what) {
    std::fprintf(stderr, "fuzz_generator: %s\n", what.c_str());
    std::abort();
}

void write_grammar(const uint8_t *data, size_t size, bool semantic) {
    FILE *grammar = std::fopen("g.y", "wb");
    if (!grammar) fault("cannot write g.y in " + scratch_dir);
    if (semantic) std::fputs("%semantic_parser\n", grammar);
    if (std::fwrite(data, 1, size, grammar) != size || std::fclose(grammar) != 0)
        fault("cannot write g.y in " + scratch_dir);
}

// The file murla creates while it runs, the parser file's "g.tbc." and
// six characters, and the working files "ac", "at" or "ta" and six
// characters that it once made in the current directory and must not
// make again.
bool is_temporary(const std::string &name) {
    const std::string kind = name.substr(0, 2);
    if (name.size() == 8 && (kind == "ac" || kind == "at" || kind == "ta")) return true;
    return name.size() == 12 && name.starts_with("g.tbc.");
}

std::vector<std::string> files_of_scratch_dir() {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
    return names;
}

int run_murla(const uint8_t *data, size_t size, bool semantic, std::vector<std::string> words) {
    write_grammar(data, size, semantic);
    words.insert(words.begin(), "murla");
    words.push_back("g.y");
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int code = run(static_cast<int>(words.size()), argv.data());
    if (code != 0 && code != 1) fault("the run ended with code " + std::to_string(code));
    bool parser_written = false;
    for (const std::string &name : files_of_scratch_dir()) {
        if (is_temporary(name)) fault("the run left " + name + " behind");
        if (name == "g.tbc") parser_written = true;
        std::remove(name.c_str());
    }
    if (parser_written != (code == 0))
        fault(parser_written ? "a failed run wrote g.tbc" : "a successful run wrote no g.tbc");
    return code;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    std::string pattern = (fs::temp_directory_path() / "murla-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fault("cannot make a scratch directory");
    scratch_dir = pattern;
    start_dir = fs::current_path();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(scratch_dir, ignored);
    });
    return 0;
}

// Each input is run in the scratch directory; libFuzzer itself works in
// the directory it was started in, where relative corpus paths lead.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fs::current_path(scratch_dir);
    // A grammar the first run refuses is refused with --direct alike.
    if (run_murla(data, size, false, {"-dve"}) == 0) run_murla(data, size, false, {"-d", "--direct"});
    run_murla(data, size, true, {"-dv"});
    fs::current_path(start_dir);
    return 0;
}

// The names of the files a run writes, from the command line alone.
#include "driver/output_names.h"

namespace {

// `name` less its trailing `suffix`, when it has one.
std::string without_suffix(const std::string &name, const std::string &suffix) {
    // The test also keeps the subtraction from wrapping when `name` is shorter than `suffix`.
    return name.ends_with(suffix) ? name.substr(0, name.size() - suffix.size()) : name;
}

OutputNames named_by_output_file(const std::string &file) {
    // One suffix at most is taken off: p.c gives p.h, but p.cc stays whole and gives p.cc.h.
    const std::string stem =
        file.ends_with(".c") ? without_suffix(file, ".c") : without_suffix(file, ".tbc");
    // The order must follow the fields of OutputNames; all are strings, so a swap would still
    // compile.
    return {file, stem + ".h", stem + ".output", stem + ".sth", stem + ".gdc", stem + ".dot"};
}

OutputNames named_by_prefix(const std::string &prefix) {
    const std::string stem = prefix + ".tab";
    // The listing and the graph go without ".tab".
    return {stem + ".c", stem + ".h", prefix + ".output", stem + ".sth", stem + ".gdc", prefix + ".dot"};
}

OutputNames named_after_grammar(const Options &options) {
    // A folder in the grammar's name stays: src/calc.y gives src/calc.tbc.
    const std::string base =
        without_suffix(options.fixed_names_flag ? "y.y" : options.grammar_file_name, ".y");
    return {base + ".tbc", base + ".tbh", base + ".out", base + ".sth", base + ".gdc", base + ".dot"};
}

}  // namespace

// The order of the tests is the precedence: -o p.c -b q ignores q, and -y counts only in the last
// case.
OutputNames output_names(const Options &options) {
    if (options.output_file_name) return named_by_output_file(options.output_file_name);
    if (options.file_prefix) return named_by_prefix(options.file_prefix);
    if (options.posix_mode) return named_by_prefix("y");
    return named_after_grammar(options);
}

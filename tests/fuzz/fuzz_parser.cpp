// fuzz_parser: parsers that murla generated, on token sequences taken from
// the fuzzer's bytes (tests/fuzz/token_stream.h says how): the calculator
// example, a statement grammar with error rules, %nonassoc and mid-rule
// actions (statements.y) and the semantic example, each compiled with the
// sanitizers, and the first two also with the automaton written as code
// (murla --direct).  A parse must end with 0,
// 1 or 2 from yyparse and no sanitizer report; the statement grammar's
// actions also check the stacks against YYMAXDEPTH.  The first byte picks
// the parser, counted from '0' (so a seed "2x=1;" goes to the statement
// parser with small stacks).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" {
int calc_small_run(const unsigned char *data, size_t size);
int calc_verbose_run(const unsigned char *data, size_t size);
int statements_small_run(const unsigned char *data, size_t size);
int statements_traced_run(const unsigned char *data, size_t size);
int bytes_semantic_run(const unsigned char *data, size_t size);
int calc_direct_run(const unsigned char *data, size_t size);
int statements_direct_run(const unsigned char *data, size_t size);
}

namespace {

struct FuzzedParser {
    const char *name;
    int (*run)(const unsigned char *data, size_t size);
};

// The "small" parsers have stacks of 4 entries at first and 64 at most, so
// that short inputs make them grow and overflow.
const FuzzedParser parsers[] = {
    {"calculator, small stacks", calc_small_run},
    {"calculator, verbose messages", calc_verbose_run},
    {"statements, small stacks", statements_small_run},
    {"statements, verbose messages and the trace", statements_traced_run},
    {"semantic example, verbose messages", bytes_semantic_run},
    {"calculator, direct, small stacks", calc_direct_run},
    {"statements, direct, verbose messages and small stacks", statements_direct_run},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const unsigned choice = static_cast<unsigned char>(data[0] - '0');
    const FuzzedParser &parser = parsers[choice % (sizeof parsers / sizeof parsers[0])];
    const int result = parser.run(data + 1, size - 1);
    if (result < 0 || result > 2) {
        std::fprintf(stderr, "%s: yyparse returned %d\n", parser.name, result);
        std::abort();
    }
    return 0;
}

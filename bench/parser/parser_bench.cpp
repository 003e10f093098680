// The speed of a generated parser against a hand-written one: both parse
// the same long stream of tokens of the language of expr.y from memory,
// each token got through the same scanner function (scanner.c).  A second
// build of the hand-written parser reads the token array directly, for a
// figure without the scanner's cost.  Each parser runs several times; the
// best run counts.  Reports millions of tokens per second for each and
// the ratios of the generated parser's speed to the hand-written ones.
// The generated parser and the hand-written one through the scanner also
// parse a stream of a short block of statements repeated, where every
// branch is predictable: the difference from the random stream is what
// mispredicted branches cost each of them.
// A third argument picks what of the program is random, to tell which of
// its choices cost a parser mispredicted branches: "mixed" (the default)
// makes every choice at random; "one-operator" makes every binary
// operator '+'; "operators" makes every statement an assignment and every
// operand a number, so that only the operators and the shape of the
// expressions are random.
// Usage: parser_bench [statements [runs [mixed|one-operator|operators]]]
// (default 200000 statements, 9 runs, mixed).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

extern "C" {
#include "scanner.h"
}
#include "stream.h"

// Which parser murla made: the table parser, or with --direct the direct one.
#ifndef PARSER_KIND
#define PARSER_KIND "table"
#endif

namespace {

// What of the program is random (see the usage above).
enum class StreamShape { mixed, one_operator, operators };

// Writes a random program of the benchmark language as tokens, one
// statement per line.  With `repeat', the first statements, as many as
// make up at least 32 tokens, come again and again: the token stream is a
// short block repeated (but for its line numbers), so that a branch
// predictor learns every branch, and what is left of a parser's time is
// its work without mispredictions.
class ProgramMaker {
public:
    ProgramMaker(unsigned seed, StreamShape shape) : seed_(seed), shape_(shape), random_(seed) {}

    std::vector<bench_token> program(int statements, bool repeat) {
        std::size_t block_start = 0;
        while (statements-- > 0) {
            if (repeat && tokens_.size() - block_start >= 32) {
                random_.seed(seed_);
                block_start = tokens_.size();
            }
            statement(0);
        }
        add(0);
        return std::move(tokens_);
    }

private:
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    void add(int kind, unsigned value = 0) {
        tokens_.push_back({kind, value, line_, column_});
        column_ += 2;
    }
    void end_line() {
        ++line_;
        column_ = 1;
    }

    void statement(int depth) {
        const int choice = shape_ == StreamShape::operators ? 0 : below(20);
        if (choice < 10 || depth > 3) {
            add(ID, static_cast<unsigned>(below(26)));
            add('=');
            expression(0);
            add(';');
            end_line();
        } else if (choice < 14) {
            add(PRINT);
            expression(0);
            add(';');
            end_line();
        } else if (choice < 16) {
            add('{');
            end_line();
            for (int k = below(4); k >= 0; --k) statement(depth + 1);
            add('}');
            end_line();
        } else {
            add(choice < 18 ? IF : WHILE);
            add('(');
            expression(0);
            add(')');
            statement(depth + 1);
        }
    }

    void expression(int depth) {
        static const int operators[] = {'+', '-', '*', '<', '+', '*'};
        int choice = depth > 4 ? below(2) : below(10);
        if (shape_ == StreamShape::operators) choice = depth > 4 || choice < 2 ? 0 : 4;
        if (choice == 0) {
            add(NUM, static_cast<unsigned>(below(1000)));
        } else if (choice == 1) {
            add(ID, static_cast<unsigned>(below(26)));
        } else if (choice == 2) {
            add('(');
            expression(depth + 1);
            add(')');
        } else if (choice == 3) {
            add('-');
            expression(depth + 1);
        } else {
            expression(depth + 1);
            add(shape_ == StreamShape::one_operator ? '+' : operators[below(6)]);
            expression(depth + 1);
        }
    }

    unsigned seed_;
    StreamShape shape_;
    std::mt19937 random_;
    std::vector<bench_token> tokens_;
    int line_ = 1;
    int column_ = 1;
};

// The best time of `runs` parses, in seconds; every parse must succeed
// with the same checksum.
template <typename Parse>
double best_time(Parse parse, int runs, unsigned &checksum) {
    double best = 1e30;
    for (int k = 0; k < runs; ++k) {
        unsigned sum = 0;
        const auto start = std::chrono::steady_clock::now();
        const int result = parse(&sum);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (result != 0 || (k > 0 && sum != checksum)) {
            std::fprintf(stderr, "parse failed (result %d)\n", result);
            std::exit(1);
        }
        checksum = sum;
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main(int argc, char **argv) {
    const int statements = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    const std::string shape_name = argc > 3 ? argv[3] : "mixed";
    StreamShape shape = StreamShape::mixed;
    if (shape_name == "one-operator")
        shape = StreamShape::one_operator;
    else if (shape_name == "operators")
        shape = StreamShape::operators;
    else if (shape_name != "mixed") {
        std::fprintf(stderr, "parser_bench: the stream is mixed, one-operator or operators, not %s\n",
                     shape_name.c_str());
        return 2;
    }
    const std::vector<bench_token> tokens = ProgramMaker(12345, shape).program(statements, false);
    const std::vector<bench_token> repeated = ProgramMaker(12345, shape).program(statements, true);

    bench_stream = tokens.data();
    const double count = static_cast<double>(tokens.size());
    unsigned generated_sum = 0, hand_sum = 0, direct_sum = 0;
    const double generated = best_time(generated_parse, runs, generated_sum);
    const double hand = best_time(hand_parse, runs, hand_sum);
    const double direct = best_time(hand_parse_direct, runs, direct_sum);
    if (generated_sum != hand_sum || generated_sum != direct_sum) {
        std::fprintf(stderr, "the checksums differ: generated %u, hand-written %u and %u\n", generated_sum,
                     hand_sum, direct_sum);
        return 1;
    }

    bench_stream = repeated.data();
    const double repeated_count = static_cast<double>(repeated.size());
    unsigned repeated_generated_sum = 0, repeated_hand_sum = 0;
    const double repeated_generated = best_time(generated_parse, runs, repeated_generated_sum);
    const double repeated_hand = best_time(hand_parse, runs, repeated_hand_sum);
    if (repeated_generated_sum != repeated_hand_sum) {
        std::fprintf(stderr, "the checksums of the repeated block differ: generated %u, hand-written %u\n",
                     repeated_generated_sum, repeated_hand_sum);
        return 1;
    }
    std::printf("%zu tokens (%s), best of %d runs; the %s parser; parsers compiled by %s with %s\n",
                tokens.size(), shape_name.c_str(), runs, PARSER_KIND, PARSER_C_COMPILER, PARSER_C_FLAGS);
    std::printf("million tokens/s:\n");
    std::printf("  generated parser, scanner yylex              %8.1f\n", count / generated / 1e6);
    std::printf("  hand-written parser, scanner yylex           %8.1f\n", count / hand / 1e6);
    std::printf("  hand-written parser, reading the array       %8.1f\n", count / direct / 1e6);
    std::printf("ratio generated / hand-written:\n");
    std::printf("  both with the scanner                        %8.2f\n", hand / generated);
    std::printf("  hand-written reading the array               %8.2f\n", direct / generated);
    std::printf("a short block of statements repeated, %zu tokens, million tokens/s:\n", repeated.size());
    std::printf("  generated parser, scanner yylex              %8.1f\n", repeated_count / repeated_generated / 1e6);
    std::printf("  hand-written parser, scanner yylex           %8.1f\n", repeated_count / repeated_hand / 1e6);
    std::printf("  ratio generated / hand-written               %8.2f\n", repeated_hand / repeated_generated);
    std::printf("nanoseconds a token lost to the random stream:\n");
    std::printf("  generated parser                             %8.1f\n",
                1e9 * (generated / count - repeated_generated / repeated_count));
    std::printf("  hand-written parser, scanner yylex           %8.1f\n",
                1e9 * (hand / count - repeated_hand / repeated_count));
    return 0;
}

// Scanner and symbol table: literal names and codes, numbers, long
// identifiers, and the symbol records found by their text.
#include <string>
#include <vector>

#include "reader/symbol_table.h"
#include "reader_fixture.h"

using reader_test::read_text;

namespace {

// Scans upward from 0, so it gives the lowest user number that maps to the symbol, or -1 if none
// does. It can't serve symbol 2, $illegal., because every unused number maps there.
int user_number_of(const Grammar &g, int symbol) {
    for (size_t u = 0; u < g.token_translation.size(); ++u)
        if (g.token_translation[u] == symbol) return static_cast<int>(u);
    return -1;
}

}  // namespace

TEST(ReaderScanner, CharacterLiterals) {
    struct Case {
        std::string written;  // as it stands in the grammar file
        std::string name;     // printable name
        int user_number;      // -1: none of its own (0), so an automatic one
    };
    // The C++ escapes are undone first: "'\\t'" hands the reader a backslash and a t, while
    // "'\x7f'" hands it the raw byte. The last case has more leading zeros than a C octal escape
    // may have digits, and still reads as octal 101, which is 65, 'A'.
    const std::vector<Case> cases = {
        {"'a'", "'a'", 97},
        {"'\\t'", "'\\t'", 9},
        {"'\\n'", "'\\n'", 10},
        {"'\\r'", "'\\r'", 13},
        {"'\\f'", "'\\f'", 12},
        {"'\\b'", "'\\b'", 8},
        {"'\\033'", "'\\033'", 27},
        {"'\\177'", "'\\177'", 127},
        {"'\x7f'", "'\\177'", 127},
        {"'\x01'", "'\\001'", 1},
        {"'\\\\'", "'\\\\'", 92},
        {"'\\''", "'\\''", 39},
        {"'''", "'\\''", 39},
        {"'\"'", "'\"'", 34},
        {"'\\\"'", "'\"'", 34},
        {"' '", "' '", 32},
        {"'\xe9'", "'\xe9'", 233},
        {"'\\0'", "'\\000'", -1},
        {"'\\0000000101'", "'A'", 65},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        auto r = read_text("%%\ns : " + c.written + " ;\n");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        // The three predefined symbols take 0 to 2, the literal is 3 and s is 4.
        ASSERT_EQ(r.grammar.symbol_count, 5);
        EXPECT_EQ(r.grammar.symbol_names[3], c.name);
        // A literal with code 0 gets the first automatic number, 258, since 256 and 257 belong to
        // error and $illegal.
        EXPECT_EQ(user_number_of(r.grammar, 3), c.user_number == -1 ? 258 : c.user_number);
    }
}

TEST(ReaderScanner, RawLineEndLiteralCountsTheLine) {
    auto r = read_text("%%\ns : '\n' t ;\nt : ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.grammar.symbol_names[3], "'\\n'");
    EXPECT_EQ(r.grammar.rule_line[2], 4);
}

TEST(ReaderScanner, TokenNumbersUpToTheLargest) {
    auto r = read_text("%token A 32767 B 0 C 00300\n%%\ns : A B C ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(user_number_of(r.grammar, 3), 32767);
    EXPECT_EQ(user_number_of(r.grammar, 4), 258);  // 0 means none: an automatic number
    // Leading zeros don't make the number octal: 00300 is 300, not 192.
    EXPECT_EQ(user_number_of(r.grammar, 5), 300);
}

TEST(ReaderScanner, LongIdentifiersAreCut) {
    for (size_t length : {1500u, 100000u}) {
        SCOPED_TRACE(length);
        std::string name(length, 'x');
        // The rule spells the name already cut to 1024 characters. It must find the declared
        // token; otherwise it would be a second, undefined symbol and the reader would report it
        // on standard error.
        auto r = read_text("%token " + name + "\n%%\ns : " + name.substr(0, 1024) + " ;\n");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.grammar.token_count, 4);
        EXPECT_EQ(r.grammar.symbol_names[3], name.substr(0, 1024));
        EXPECT_EQ(r.err, "");
    }
}

TEST(ReaderScanner, NamesDirectivesAndEqualsBrace) {
    // Case matters; points may start and fill a name; %0, %< and %2 are
    // directives; ={ opens an action; comments count their lines.
    auto r = read_text("%0 a A .x.y.\n%< L\n%2 N\n/* one\n   two */\n%%\ns : a A .x.y. ={ f(); } ;\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Grammar &g = r.grammar;
    EXPECT_EQ(g.symbol_names, (std::vector<std::string>{"$", "error", "$illegal.", "a", "A", ".x.y.", "L",
                                                        "N", "s"}));
    EXPECT_EQ(g.symbol_assoc[6], Assoc::left);
    EXPECT_EQ(g.symbol_assoc[7], Assoc::nonassoc);
    EXPECT_NE(r.actions.find("\ncase 1:\n#line 7 \"g.y\"\n{ f(); ;\n    break;}"), std::string::npos);
}

// One record per text, however many there are, kept in creation order.
TEST(ReaderScanner, SymbolsShareOneEntryPerText) {
    Grammar grammar;
    ReaderState reader("", "g.y", grammar);
    symbol_entry *first = intern_symbol(reader, "same");
    symbol_entry *other = intern_symbol(reader, "Same");
    EXPECT_NE(first, other);
    EXPECT_EQ(intern_symbol(reader, "same"), first);
    // The pointers are kept while thousands of records are added, so a record must not move once
    // it is created.
    std::vector<symbol_entry *> entries;
    for (int i = 0; i < 20000; ++i) entries.push_back(intern_symbol(reader, "s" + std::to_string(i)));
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(intern_symbol(reader, "s" + std::to_string(i)), entries[i]) << i;
    // Symbol 0, "$", is counted without a record, so the count is one more than the number of
    // records.
    EXPECT_EQ(grammar.symbol_count, 1 + 2 + 20000);
    ASSERT_EQ(reader.symbol_records.size(), 20002u);
    EXPECT_EQ(&reader.symbol_records[1], other);
    // Two records precede s0, so s19999 is at index 20001.
    EXPECT_EQ(&reader.symbol_records[20001], entries.back());
}

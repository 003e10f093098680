// The text shape shared by every generated array: the first element on the
// opening line, then ten elements a line, closed by "\n};\n"; and the one
// writer of the numeric tables, which declares each table with the
// narrowest element type that holds its values.
#pragma once

#include <cstdio>
#include <type_traits>
#include <vector>

#include "support/count.h"

class TableText {
public:
    explicit TableText(FILE *out) : out_(out) {}

    // `opening` holds one "%6d" for the first element.
    void open(const char *opening, int first) {
        fprintf(out_, opening, first);
        count_ = 10;
    }
    // `opening` already ends with its first element ("     0").
    void open_fixed(const char *opening) {
        fputs(opening, out_);
        count_ = 10;
    }
    // The comma and, every ten elements, the line end before an element.
    void separator() {
        putc(',', out_);
        if (count_ >= 10) {
            putc('\n', out_);
            count_ = 1;
        } else {
            ++count_;
        }
    }
    void element(int value) {
        separator();
        fprintf(out_, "%6d", value);
    }
    void close() { fputs("\n};\n", out_); }

private:
    FILE *out_;
    int count_ = 10;
};

// Element types of the numeric tables, narrowest first.  A table keeps the
// type it has always had (char or short) while its values fit; only a
// table with a value outside that type is declared wider.
enum class TableType { char_type, short_type, int_type };

// The narrowest type, `narrowest` or wider, that holds every value.
TableType table_type(const std::vector<count_t> &values, TableType narrowest);
const char *table_type_name(TableType type);

// "\nstatic <type> <name>[] = {" and the values (at least one) in the
// table text shape, then "\n};\n".
void write_table(FILE *out, const char *name, const std::vector<count_t> &values,
                 TableType narrowest = TableType::short_type);

// table[index], or `missing` outside the table.
template <class T>
T entry_or(const std::vector<T> &table, int index, std::type_identity_t<T> missing) {
    return index >= 0 && index < static_cast<int>(table.size()) ? table[index] : missing;
}

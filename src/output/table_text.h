// The text shape shared by every generated array: the first element on the
// opening line, then ten elements a line, closed by "\n};\n".
#pragma once

#include <cstdio>
#include <type_traits>
#include <vector>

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

// table[index], or `missing` outside the table.
template <class T>
T entry_or(const std::vector<T> &table, int index, std::type_identity_t<T> missing) {
    return index >= 0 && index < static_cast<int>(table.size()) ? table[index] : missing;
}

// Gives a table's storage back; nothing reads the table afterwards.
template <class T>
void release_vector(std::vector<T> &table) {
    std::vector<T>().swap(table);
}

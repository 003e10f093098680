/*
 * Picks the narrowest C element type whose range covers a table's smallest and largest values,
 * then prints the table as a static array through TableText, which breaks the lines.
 */
#include "output/table_text.h"

#include <algorithm>
#include <climits>

namespace {

struct TypeRange {
    TableType type;
    const char *name;
    long long lowest;
    long long highest;
};

// Plain char may be unsigned, so a char table holds 0 .. 127 only.
constexpr TypeRange type_ranges[] = {
    {TableType::char_type, "char", 0, 127},
    {TableType::short_type, "short", SHRT_MIN, SHRT_MAX},
    {TableType::int_type, "int", INT_MIN, INT_MAX},
};

}  // namespace

TableType table_type(const std::vector<count_t> &values, TableType narrowest) {
    if (values.empty()) return narrowest;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    // The ranges run from narrow to wide, so the first match is the narrowest: from char up, 0 and
    // 127 give char, while 128 or -1 gives short.
    for (const TypeRange &range : type_ranges)
        if (range.type >= narrowest && *lowest >= range.lowest && *highest <= range.highest)
            return range.type;
    return TableType::int_type;
}

const char *table_type_name(TableType type) {
    for (const TypeRange &range : type_ranges)
        if (range.type == type) return range.name;
    return "int";
}

void write_table(FILE *out, const char *name, const std::vector<count_t> &values,
                 TableType narrowest) {
    fprintf(out, "\nstatic %s %s[] = {", table_type_name(table_type(values, narrowest)), name);
    TableText text(out);
    // An empty vector still gets one 0; the loop starts at 1 because this call writes the first
    // value.
    text.open("%6d", values.empty() ? 0 : values.front());
    for (size_t i = 1; i < values.size(); ++i) text.element(values[i]);
    text.close();
}

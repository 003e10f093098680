// PLACEHOLDER: replaced by the conflict report.
#include "conflicts/report.h"
void report_conflicts(const Grammar &, const LalrTables &, const ConflictResults &) {}
void write_listing(const Grammar &, const LalrTables &, const ConflictResults &) {}

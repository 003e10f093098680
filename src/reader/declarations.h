// The declarations section (everything before the first "%%") and the
// pieces of it that the rules section may use between rules.
#pragma once

#include <cstdint>

#include "support/count.h"

void read_declarations();
void copy_prologue();
void read_symbol_declaration(uint8_t given_class, uint8_t conflicting_class);
void read_start_declaration();
void read_type_declaration();
void read_association_declaration(count_t assoc);
// Returns false when the file ends before the union's closing brace.
bool copy_union();
void write_default_definitions();

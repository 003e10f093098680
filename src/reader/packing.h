// Symbol and rule packing: final symbol numbers, user token numbers, the
// token definitions and the rule tables, made from the symbol records and
// the rule list.
#pragma once

#include <cstdio>

void pack_symbols();
void write_token_defines(FILE *stream);
void pack_rules();

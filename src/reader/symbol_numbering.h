// Symbol numbering and rule packing: final symbol numbers, user token
// numbers, the token definitions and the rule tables, made from the symbol
// records and the rule list.
#pragma once

#include <cstdio>

#include "reader/reader_state.h"

void pack_symbols(ReaderState &reader);
void write_token_defines(ReaderState &reader, FILE *stream);
void pack_rules(ReaderState &reader);

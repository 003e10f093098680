// Symbol numbering and rule packing: final symbol numbers, user token
// numbers and the rule tables, made from the symbol records and the rule
// list.
#pragma once

#include "reader/reader_state.h"

void pack_symbols(ReaderState &reader);
void pack_rules(ReaderState &reader);

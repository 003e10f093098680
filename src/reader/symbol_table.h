// Symbol records found by name through 1009 hash chains and kept in
// creation order.
#pragma once

#include <string>

#include "reader/reader_state.h"

void init_symbol_table(ReaderState &reader);
int symbol_hash(const std::string &name);
symbol_entry *intern_symbol(ReaderState &reader, const std::string &name);
void release_symbol_table(ReaderState &reader);

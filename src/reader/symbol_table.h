// Symbol records found by name through hash chains, 1009 of them to begin
// with, and kept in creation order.
#pragma once

#include <string>

#include "reader/reader_state.h"

void init_symbol_table(ReaderState &reader);
// The bucket of `name` among 1009 chains.
int symbol_hash(const std::string &name);
symbol_entry *intern_symbol(ReaderState &reader, const std::string &name);
void release_symbol_table(ReaderState &reader);

// Symbol records, found by name and kept in creation order.
#pragma once

#include <string>

#include "reader/reader_state.h"

// The record named `name`, made (of unknown class) when there is none yet.
symbol_entry *intern_symbol(ReaderState &reader, const std::string &name);
// Makes `entry` a nonterminal, numbered after the nonterminals so far;
// one that is a nonterminal already stays as it is.
void make_nonterminal(ReaderState &reader, symbol_entry *entry);
// Drops the records and the rule list once the tables are packed.
void release_symbol_table(ReaderState &reader);

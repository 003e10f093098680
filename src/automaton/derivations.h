// The rules of each nonterminal and the nullable nonterminals.
#pragma once

#include <cstdint>
#include <vector>

#include "reader/grammar.h"
#include "support/count.h"

struct Derivations {
    // All rule lists one after another, each in increasing rule order and
    // ended by -1, in increasing nonterminal order
    // (nonterminal_count + rule_count entries).
    std::vector<count_t> rule_lists;
    // Start of each nonterminal's list in rule_lists, indexed by
    // symbol - token_count.
    std::vector<int32_t> list_start;
    // 1 when the nonterminal derives the empty string, indexed by
    // symbol - token_count.
    std::vector<uint8_t> nullable_flags;
    count_t token_count = 0;

    // derivations[A]: the -1-terminated rule list of nonterminal A.
    const count_t *derivations(int symbol) const {
        return rule_lists.data() + list_start[symbol - token_count];
    }
    bool nullable(int symbol) const {
        return nullable_flags[symbol - token_count] != 0;
    }
};

Derivations set_derivations(const Grammar &grammar);
void set_nullable(const Grammar &grammar, Derivations &derivations);

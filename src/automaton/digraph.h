// Sets closed over a relation: the one traversal behind the left-corner
// closure and the LALR(1) read and follow sets.
#pragma once

#include <cstdint>
#include <vector>

#include "support/bitset.h"
#include "support/count.h"

// A relation over the nodes 0 .. node_count() - 1: the successors of node
// i are targets[start[i]] .. targets[start[i + 1] - 1].
struct Relation {
    std::vector<int> start;  // node_count() + 1 entries
    std::vector<count_t> targets;

    int node_count() const { return static_cast<int>(start.size()) - 1; }
    bool empty(int i) const { return start[i] == start[i + 1]; }
};

// `sets` holds one set of `words` words per node, node after node.  Makes
// each node's set the union of its own set and the sets of every node it
// reaches through the relation, so the nodes of one strongly connected
// component end with equal sets.  One depth-first walk (DeRemer and
// Pennello's digraph traversal) with its own stack of frames, so that long
// chains need no deep recursion: one set union per edge.
void close_over_relation(const Relation &relation, set_word *sets, int words);

// Sets closed over a relation: the one traversal behind the LALR(1) read
// and follow sets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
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

// `sets` holds one set per node: sets.unite(i, j) makes set i take in set
// j, and sets.assign(j, i) makes set j what set i is (as SparseSets does).
// Makes each node's set the union of its own set and the sets of every node
// it reaches through the relation, so the nodes of one strongly connected
// component end with equal sets.  One depth-first walk (the digraph
// traversal of the relations method) with its own stack of frames, so that long
// chains need no deep recursion: one union per edge.
template <class Sets>
void close_over_relation(const Relation &relation, Sets &sets) {
    const int nodes = relation.node_count();
    // Per node: 0 before it is met; while it is open, the least stack
    // height it reaches; `done` once its component is finished.
    constexpr int done = std::numeric_limits<int>::max();
    std::vector<int> height(nodes, 0);
    std::vector<int> stack;
    struct Frame {
        int node;
        int height;  // the node's own place on the stack
        int edge;    // the next successor to walk
    };
    std::vector<Frame> frames;

    auto enter = [&](int i) {
        stack.push_back(i);
        height[i] = static_cast<int>(stack.size());
        frames.push_back(Frame{i, height[i], relation.start[i]});
    };
    // Node i takes in the set of its walked successor j.
    auto absorb = [&](int i, int j) {
        height[i] = std::min(height[i], height[j]);
        sets.unite(i, j);
    };
    // Node i roots a component: the nodes above it on the stack are its
    // other members, and they get its set.
    auto finish_component = [&](int i) {
        for (;;) {
            const int j = stack.back();
            stack.pop_back();
            height[j] = done;
            if (j == i) break;
            sets.assign(j, i);
        }
    };

    for (int root = 0; root < nodes; ++root) {
        if (height[root] != 0 || relation.empty(root)) continue;
        enter(root);
        while (!frames.empty()) {
            Frame &frame = frames.back();
            if (frame.edge < relation.start[frame.node + 1]) {
                const int j = relation.targets[frame.edge];
                if (height[j] == 0) {
                    enter(j);  // the successor is walked first; frame is not used again here
                    continue;
                }
                absorb(frame.node, j);
                ++frame.edge;
                continue;
            }
            const int i = frame.node;
            if (height[i] == frame.height) finish_component(i);
            frames.pop_back();
            if (!frames.empty()) {
                Frame &parent = frames.back();
                absorb(parent.node, i);
                ++parent.edge;
            }
        }
    }
}

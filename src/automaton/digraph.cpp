#include "automaton/digraph.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "support/bitset.h"

void close_over_relation(const Relation &relation, set_word *sets, int words) {
    const int nodes = relation.node_count();
    auto set = [&](int i) { return sets + static_cast<size_t>(i) * words; };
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
        set_union(set(i), set(j), words);
    };
    // Node i roots a component: the nodes above it on the stack are its
    // other members, and they get its set.
    auto finish_component = [&](int i) {
        for (;;) {
            const int j = stack.back();
            stack.pop_back();
            height[j] = done;
            if (j == i) break;
            std::copy(set(i), set(i) + words, set(j));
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

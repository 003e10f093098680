// Sets of small numbers packed 16 to a word: element b is bit (b mod 16)
// of word (b / 16).  Sets live in plain word vectors; several sets of the
// same width are stored one after another in one vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline int set_words(int elements) { return (elements + 15) / 16; }

inline bool bit_test(const uint16_t *set, int b) {
    return (set[b >> 4] >> (b & 15)) & 1u;
}
inline void bit_set(uint16_t *set, int b) {
    set[b >> 4] = static_cast<uint16_t>(set[b >> 4] | (1u << (b & 15)));
}
inline void bit_clear(uint16_t *set, int b) {
    set[b >> 4] = static_cast<uint16_t>(set[b >> 4] & ~(1u << (b & 15)));
}
// target |= source, word by word.
inline void set_union(uint16_t *target, const uint16_t *source, int words) {
    for (int w = 0; w < words; ++w)
        target[w] = static_cast<uint16_t>(target[w] | source[w]);
}
inline bool sets_intersect(const uint16_t *a, const uint16_t *b, int words) {
    for (int w = 0; w < words; ++w)
        if (a[w] & b[w]) return true;
    return false;
}

// Sets of small numbers packed into words: element b is bit
// (b mod set_word_bits) of word (b / set_word_bits).  Sets live in plain
// word vectors; several sets of the same width are stored one after
// another in one vector.  Only this file knows how wide a word is: the
// rest of the program counts words with set_words and visits elements with
// for_each_element, in ascending order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

using set_word = std::uint64_t;
inline constexpr int set_word_bits = 64;

inline int set_words(int elements) { return (elements + set_word_bits - 1) / set_word_bits; }

inline bool bit_test(const set_word *set, int b) {
    return (set[b / set_word_bits] >> (b % set_word_bits)) & 1u;
}
inline void bit_set(set_word *set, int b) {
    set[b / set_word_bits] |= set_word{1} << (b % set_word_bits);
}
inline void bit_clear(set_word *set, int b) {
    set[b / set_word_bits] &= ~(set_word{1} << (b % set_word_bits));
}
// target |= source, word by word.
inline void set_union(set_word *target, const set_word *source, int words) {
    for (int w = 0; w < words; ++w) target[w] |= source[w];
}
inline bool sets_intersect(const set_word *a, const set_word *b, int words) {
    for (int w = 0; w < words; ++w)
        if (a[w] & b[w]) return true;
    return false;
}
// Calls visit(b) for every element b of the set, in ascending order; the
// words `first` .. `end` - 1 are looked at.
template <class Visit>
void for_each_element(const set_word *set, int first, int end, Visit visit) {
    for (int w = first; w < end; ++w)
        for (set_word bits = set[w]; bits != 0; bits &= bits - 1)
            visit(w * set_word_bits + std::countr_zero(bits));
}
template <class Visit>
void for_each_element(const set_word *set, int words, Visit visit) {
    for_each_element(set, 0, words, visit);
}
// Calls visit(b) for every element of both sets, in ascending order.
template <class Visit>
void for_each_common_element(const set_word *a, const set_word *b, int words, Visit visit) {
    for (int w = 0; w < words; ++w)
        for (set_word bits = a[w] & b[w]; bits != 0; bits &= bits - 1)
            visit(w * set_word_bits + std::countr_zero(bits));
}

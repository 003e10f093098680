// Sets of small numbers packed into words: element b is bit
// (b mod set_word_bits) of word (b / set_word_bits).  Sets live in plain
// word vectors; several sets of the same width are stored one after
// another in one vector.  The users of these sets leave the width of a
// word to this file: they count words with set_words and visit elements
// with for_each_element, in ascending order.  (The table packing keeps a
// bit map of its own, with its own 64-bit words.)
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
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
// Calls visit(b) for every element of both sets, in ascending order.  Each
// word is read before its elements are visited, so visit may clear b.
template <class Visit>
void for_each_common_element(const set_word *a, const set_word *b, int words, Visit visit) {
    for (int w = 0; w < words; ++w)
        for (set_word bits = a[w] & b[w]; bits != 0; bits &= bits - 1)
            visit(w * set_word_bits + std::countr_zero(bits));
}

// The words [first, end) that the elements of a set fall in; first == end
// for an empty set.
struct WordSpan {
    int first = 0;
    int end = 0;
    bool empty() const { return first == end; }
};

// The span of `a` and `b` together.
inline WordSpan span_union(WordSpan a, WordSpan b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {a.first < b.first ? a.first : b.first, a.end > b.end ? a.end : b.end};
}

// A family of sets, each stored over the words of its own span, fixed when
// the family is made: a family of mostly small sets over many elements
// takes what its sets take, not what the elements would.  Every element
// put in a set, and every element a set takes in from another, must lie
// in its span.
class SpanSets {
public:
    explicit SpanSets(std::vector<WordSpan> spans) : spans_(std::move(spans)) {
        start_.reserve(spans_.size() + 1);
        size_t size = 0;
        for (const WordSpan &span : spans_) {
            start_.push_back(size);
            size += static_cast<size_t>(span.end - span.first);
        }
        start_.push_back(size);
        words_.assign(size, 0);
    }

    WordSpan span(int i) const { return spans_[i]; }
    // The words of set i; word k holds the elements of word span(i).first + k.
    const set_word *words(int i) const { return words_.data() + start_[i]; }

    void insert(int i, int b) {
        bit_set(words_.data() + start_[i], b - spans_[i].first * set_word_bits);
    }
    // Set i takes in set j of `other` (of this family or another).
    void unite(int i, const SpanSets &other, int j) {
        const WordSpan overlap = common(spans_[i], other.spans_[j]);
        if (overlap.empty()) return;
        set_word *target = words_.data() + start_[i] + (overlap.first - spans_[i].first);
        const set_word *source =
            other.words_.data() + other.start_[j] + (overlap.first - other.spans_[j].first);
        set_union(target, source, overlap.end - overlap.first);
    }
    void unite(int i, int j) { unite(i, *this, j); }
    // Set j becomes what set i is.
    void assign(int j, int i) {
        std::fill(words_.data() + start_[j], words_.data() + start_[j + 1], set_word{0});
        unite(j, i);
    }
    // Adds set i to the whole-width set `target`.
    void add_to(int i, set_word *target) const {
        set_union(target + spans_[i].first, words(i), spans_[i].end - spans_[i].first);
    }

private:
    static WordSpan common(WordSpan a, WordSpan b) {
        const int first = a.first > b.first ? a.first : b.first;
        const int end = a.end < b.end ? a.end : b.end;
        return first < end ? WordSpan{first, end} : WordSpan{};
    }

    std::vector<WordSpan> spans_;
    std::vector<size_t> start_;
    std::vector<set_word> words_;
};

// The spans of a family of sets, without the sets: closed over a relation
// as the sets would be, each span becomes the span its set will have.
struct SetSpans {
    std::vector<WordSpan> spans;
    void unite(int i, int j) { spans[i] = span_union(spans[i], spans[j]); }
    void assign(int j, int i) { spans[j] = spans[i]; }
};

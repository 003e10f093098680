// Sets of small numbers packed into words: element b is bit
// (b mod set_word_bits) of word (b / set_word_bits).  Sets live in plain
// word vectors; several sets of the same width are stored one after
// another in one vector.  Only this file fixes how wide a word is: the
// rest of the program counts words with set_words, visits elements with
// for_each_element, in ascending order, and looks at set_word_bits
// elements at once with bit_window.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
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
// Bit i of the result tells whether n + i is an element, for the
// set_word_bits numbers from n >= 0; the set has `words` words, and every
// number past them is no element.
inline set_word bit_window(const set_word *set, size_t words, size_t n) {
    auto word_at = [&](size_t w) { return w < words ? set[w] : set_word{0}; };
    const size_t word = n / set_word_bits;
    const int bit = static_cast<int>(n % set_word_bits);
    set_word bits = word_at(word) >> bit;
    if (bit) bits |= word_at(word + 1) << (set_word_bits - bit);
    return bits;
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
    // Calls visit(b) for every element b of set i, in ascending order.
    template <class Visit>
    void for_each_element_of(int i, Visit visit) const {
        const int first = spans_[i].first;
        for_each_element(words(i), 0, spans_[i].end - first,
                         [&](int b) { visit(first * set_word_bits + b); });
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

// A family of sets over the elements 0 .. elements - 1.  Each set is a
// sorted vector of its elements while that is smaller than a bit set over
// all the elements, and such a bit set from then on: a family of mostly
// small sets over many elements takes what its sets take, while large
// sets keep the speed of word-wide unions.
class SparseSets {
public:
    SparseSets(int sets, int elements) : words_(set_words(elements)), sets_(sets) {}

    void insert(int i, int b) {
        Set &set = sets_[i];
        if (set.dense()) {
            bit_set(set.bits.data(), b);
            return;
        }
        auto place = std::lower_bound(set.elements.begin(), set.elements.end(), b);
        if (place != set.elements.end() && *place == b) return;
        set.elements.insert(place, b);
        if (too_many(set.elements.size())) make_dense(set);
    }
    // Set i takes in set j of `other`, a family over the same elements.
    void unite(int i, const SparseSets &other, int j) {
        const Set &source = other.sets_[j];
        Set &target = sets_[i];
        if (&source == &target || source.empty()) return;
        if (source.dense() && !target.dense()) make_dense(target);
        if (target.dense()) {
            if (source.dense())
                set_union(target.bits.data(), source.bits.data(), words_);
            else
                for (int b : source.elements) bit_set(target.bits.data(), b);
            return;
        }
        merged_.clear();
        std::set_union(target.elements.begin(), target.elements.end(), source.elements.begin(),
                       source.elements.end(), std::back_inserter(merged_));
        if (merged_.size() == target.elements.size()) return;  // nothing new
        target.elements.swap(merged_);
        if (too_many(target.elements.size())) make_dense(target);
    }
    void unite(int i, int j) { unite(i, *this, j); }
    // Set j becomes what set i is.
    void assign(int j, int i) {
        if (i != j) sets_[j] = sets_[i];
    }
    // Calls visit(b) for every element b of set i, in ascending order.
    template <class Visit>
    void for_each_element_of(int i, Visit visit) const {
        const Set &set = sets_[i];
        if (set.dense())
            for_each_element(set.bits.data(), words_, visit);
        else
            for (int b : set.elements) visit(b);
    }

private:
    struct Set {
        std::vector<int> elements;   // ascending, while the set is sparse
        std::vector<set_word> bits;  // all the words, once it is dense
        bool dense() const { return !bits.empty(); }
        bool empty() const { return !dense() && elements.empty(); }
    };

    // More elements than a bit set over all of them would take the room of.
    bool too_many(size_t elements) const {
        return elements * sizeof(int) > static_cast<size_t>(words_) * sizeof(set_word);
    }
    void make_dense(Set &set) const {
        set.bits.assign(words_, 0);
        for (int b : set.elements) bit_set(set.bits.data(), b);
        std::vector<int>().swap(set.elements);
    }

    int words_;
    std::vector<Set> sets_;
    std::vector<int> merged_;  // scratch space of unite
};

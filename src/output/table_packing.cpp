#include "output/table_packing.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <map>
#include <tuple>

#include "output/table_text.h"
#include "support/bitset.h"
#include "support/diagnostics.h"

namespace {

// Numbers from 0 up as a set that grows as numbers are put in, so that
// set_word_bits of them can be looked at at once.
class Bits {
public:
    void set(int n) {
        const size_t word = static_cast<size_t>(n) / set_word_bits;
        if (word >= words_.size()) words_.resize(std::max(word + 1, 2 * words_.size()));
        bit_set(words_.data(), n);
    }
    // Bit i tells whether n + i is set.
    set_word window(int n) const { return bit_window(words_.data(), words_.size(), n); }
    // The numbers w * set_word_bits up to w * set_word_bits + set_word_bits - 1.
    set_word word(int w) const {
        return static_cast<size_t>(w) < words_.size() ? words_[w] : set_word{0};
    }
    // The first number from n on that is not set.
    int next_clear(int n) const {
        size_t w = static_cast<size_t>(n) / set_word_bits;
        if (w >= words_.size()) return n;
        set_word clear = ~words_[w] & (~set_word{0} << (n % set_word_bits));
        while (clear == 0) {
            if (++w == words_.size()) return static_cast<int>(w * set_word_bits);
            clear = ~words_[w];
        }
        return static_cast<int>(w * set_word_bits) + std::countr_zero(clear);
    }

private:
    std::vector<set_word> words_;
};

// The taken positions, and the words of them that are all taken, so that
// a search can pass over a long stretch of taken positions quickly.
class TakenPositions {
public:
    void take(int p) {
        bits_.set(p);
        const int w = p / set_word_bits;
        if (bits_.word(w) == ~set_word{0}) full_words_.set(w);
    }
    // Bit i tells whether position p + i is taken.
    set_word window(int p) const { return bits_.window(p); }
    // The first free position from p on.
    int next_free(int p) const {
        const set_word open = ~bits_.window(p);
        if (open != 0) return p + std::countr_zero(open);
        // The positions up to p + set_word_bits - 1 are taken, so the next
        // free one is the first of the first word past p's that is not full.
        const int w = full_words_.next_clear(p / set_word_bits + 1);
        return w * set_word_bits + std::countr_zero(~bits_.word(w));
    }

private:
    Bits bits_;
    Bits full_words_;
};

// The bases given so far.  A base is at least -f for the first index f of
// its vector (a vector placed with that index on position 0), so it is
// never below -largest_index.
class BaseSet {
public:
    explicit BaseSet(int largest_index) : offset_(largest_index) {}
    void insert(int base) { bits_.set(base + offset_); }
    // Bit i tells whether base + i is given.
    set_word window(int base) const { return bits_.window(base + offset_); }

private:
    int offset_;
    Bits bits_;
};

// Whether two vectors have the same width and tally: vectors with the same
// entries always have, and the order keeps such vectors together.
bool same_shape(const TableVectors &vectors, int a, int b) {
    return vectors.vector_width[a] == vectors.vector_width[b] &&
           vectors.vector_tally[a] == vectors.vector_tally[b];
}

// For every position of the order, the first earlier position of an action
// row with the same entries, or -1.  Identical rows have one shape, so
// they are looked for only among the rows of one run of equal shapes,
// sorted by their entries; the stable sort keeps the earliest of equal
// rows first.  Goto columns are never shared.
std::vector<int> earlier_matches(const TableVectors &vectors, const std::vector<int> &order,
                                 int state_count) {
    const auto entries_less = [&vectors, &order](int i, int k) {
        const int a = order[i];
        const int b = order[k];
        return std::tie(vectors.vector_froms[a], vectors.vector_tos[a]) <
               std::tie(vectors.vector_froms[b], vectors.vector_tos[b]);
    };
    std::vector<int> matches(order.size(), -1);
    std::vector<int> rows;
    size_t start = 0;
    while (start < order.size()) {
        size_t end = start + 1;
        while (end < order.size() && same_shape(vectors, order[start], order[end])) ++end;
        rows.clear();
        for (size_t i = start; i < end; ++i)
            if (order[i] < state_count) rows.push_back(static_cast<int>(i));
        std::stable_sort(rows.begin(), rows.end(), entries_less);
        for (size_t k = 1, first = 0; k < rows.size(); ++k) {
            if (entries_less(rows[first], rows[k]))
                first = k;
            else
                matches[rows[k]] = rows[first];
        }
        start = end;
    }
    return matches;
}

// Bases can be negative; this one is below them all.
constexpr int no_base = INT_MIN;

// The searches for vectors of two entries or more go on from what earlier
// searches found out, keyed by the first entries of a vector, their indices
// less the first index: all of them for a vector of up to three entries,
// all but the last for a longer one, so that the rows that differ only in
// their last token share a key.  When every vector of a key has the same
// entries throughout, the key is all of them, so that a first position
// stays a candidate (below) only while its base is what keeps the vectors
// out.  Vectors of one key fit their key entries at the same first
// positions (where the first entry lands).  No first position below
// `resume` has every key entry on a free position, except the
// `candidates`, which had them when they were looked at but did not take
// the vector looked for then (another entry's position or the base was
// taken).  Positions are only ever taken and bases only ever used, so this
// stays true whatever is placed meanwhile, and a search need not look below
// `resume` again, apart from the candidates.  The candidates are kept as
// the nonempty words of a bit set over the first positions, ascending, so
// that a search looks at set_word_bits of them at once.

// First positions word * set_word_bits + i for every bit i of `bits`.
struct CandidateWord {
    int word;
    set_word bits;
};

struct KeySearch {
    size_t key_entries = 0;  // the first entries of a vector that make the key
    int resume = 0;
    std::vector<CandidateWord> candidates;  // ascending words, none empty

    void add_candidate(int p) {
        const int word = p / set_word_bits;
        const set_word bit = set_word{1} << (p % set_word_bits);
        if (candidates.empty() || candidates.back().word != word)
            candidates.push_back({word, bit});
        else
            candidates.back().bits |= bit;
    }
};

// Whether vectors a and b have their entries at the same indices less the
// first.
bool same_offsets(const std::vector<count_t> &a, const std::vector<count_t> &b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 1; k < a.size(); ++k)
        if (a[k] - a[0] != b[k] - b[0]) return false;
    return true;
}

// The search of every vector of two entries or more that is placed on its
// own (not at the base of an earlier one with the same entries), and where
// the search for the next vector of one entry at each index goes on.
class KeySearches {
public:
    KeySearches(const TableVectors &vectors, const std::vector<int> &order,
                const std::vector<int> &matches)
        : search_of_(vectors.vector_count, -1) {
        std::map<std::vector<count_t>, int> keys;
        std::vector<int> first_vectors;
        std::vector<count_t> key;
        for (size_t i = 0; i < order.size(); ++i) {
            const int v = order[i];
            const std::vector<count_t> &froms = vectors.vector_froms[v];
            if (froms.size() < 2 || matches[i] >= 0) continue;
            const size_t entries = froms.size() <= 3 ? froms.size() : froms.size() - 1;
            key.assign(froms.begin(), froms.begin() + entries);
            for (count_t &from : key) from -= froms[0];
            const auto [place, added] = keys.try_emplace(key, static_cast<int>(searches_.size()));
            if (added) {
                searches_.emplace_back().key_entries = froms.size();
                first_vectors.push_back(v);
            } else if (!same_offsets(froms, vectors.vector_froms[first_vectors[place->second]])) {
                searches_[place->second].key_entries = entries;
            }
            search_of_[v] = place->second;
        }
    }
    KeySearch &of(int v) { return searches_[search_of_[v]]; }
    int &single(count_t from) { return single_resume_[from]; }

private:
    std::vector<int> search_of_;  // by vector
    std::vector<KeySearch> searches_;
    std::map<count_t, int> single_resume_;
};

// Bit i tells whether some entry from `first` to `end` - 1 of the vector
// falls on a taken position at base j + i; the entries are looked at until
// all set_word_bits bases are blocked.
set_word blocked_window(const std::vector<count_t> &froms, size_t first, size_t end,
                        const TakenPositions &taken, int j, set_word blocked) {
    for (size_t k = first; k < end && ~blocked != 0; ++k) blocked |= taken.window(j + froms[k]);
    return blocked;
}

// The lowest candidate that takes the vector now, no_base when none does;
// the candidates whose key positions are taken by now are dropped, and so
// is the one found, whose positions are taken from now on.
int fitting_candidate(const std::vector<count_t> &froms, size_t key, const TakenPositions &taken,
                      const BaseSet &bases, KeySearch &search) {
    int found = no_base;
    size_t kept = 0;
    for (CandidateWord c : search.candidates) {
        if (found == no_base) {
            // The bases whose first entry lands on the candidate word.
            const int j = c.word * set_word_bits - froms[0];
            // The entries past the key and the base tell apart the vectors
            // of one key, so they are looked at first; a candidate whose key
            // positions are taken goes once they are looked at.
            set_word open = c.bits & ~blocked_window(froms, key, froms.size(), taken, j, ~c.bits);
            if (open != 0) open &= ~bases.window(j);
            const set_word key_blocked = blocked_window(froms, 0, key, taken, j, ~open) & open;
            c.bits &= ~key_blocked;
            const set_word fits = open & ~key_blocked;
            if (fits != 0) {
                const int bit = std::countr_zero(fits);
                found = j + bit;
                c.bits &= ~(set_word{1} << bit);
            }
            if (c.bits == 0) continue;
        }
        search.candidates[kept++] = c;
    }
    search.candidates.resize(kept);
    return found;
}

// The bases j to j + set_word_bits - 1 that some key entry of the vector
// keeps out (bit i for base j + i), and the base the search goes on at.
// When a key entry falls on a whole window of taken positions, the search
// goes on at the first base that takes that entry past them.
struct KeyWindow {
    set_word blocked;
    int next;
};

KeyWindow key_window(const std::vector<count_t> &froms, size_t key, const TakenPositions &taken,
                     int j) {
    set_word blocked = 0;
    for (size_t k = 0; k < key && ~blocked != 0; ++k) {
        const set_word window = taken.window(j + froms[k]);
        if (~window == 0) return {window, taken.next_free(j + froms[k]) - froms[k]};
        blocked |= window;
    }
    return {blocked, j + set_word_bits};
}

// First fit from lowest_free: the lowest base at which every entry of the
// vector falls on a free position and that no earlier vector uses.  The
// candidates of the vector's key come first, then the bases from where the
// last search for the key ended, a window of set_word_bits at a time; past
// the positions used so far every base fits, so the search always ends.
int first_fit(const std::vector<count_t> &froms, const TakenPositions &taken,
              const BaseSet &bases, KeySearch &search, int lowest_free) {
    const size_t key = search.key_entries;
    const int candidate = fitting_candidate(froms, key, taken, bases, search);
    if (candidate != no_base) return candidate;
    for (int j = std::max(search.resume, lowest_free) - froms[0];;) {
        const auto [key_blocked, next] = key_window(froms, key, taken, j);
        if (~key_blocked == 0) {
            j = next;
            continue;
        }
        const set_word blocked = blocked_window(froms, key, froms.size(), taken, j, key_blocked) |
                                 bases.window(j);
        for (set_word open = ~key_blocked; open != 0; open &= open - 1) {
            const int bit = std::countr_zero(open);
            const int base = j + bit;
            if (!((blocked >> bit) & 1)) {
                search.resume = base + froms[0] + 1;
                return base;
            }
            search.add_candidate(base + froms[0]);
        }
        j += set_word_bits;
    }
}

// Makes room in the table for position p.
void reach_position(PackedTables &packed, int p) {
    const size_t size = static_cast<size_t>(p) + 1;
    if (size <= packed.packed_table.size()) return;
    const size_t grown = std::max(size, 2 * packed.packed_table.size());
    packed.packed_table.resize(grown, 0);
    packed.packed_check.resize(grown, -1);
}

// The first fit of a vector of one entry, at index `from`: the first free
// position from lowest_free whose base is not used yet.  A position passed
// over, taken or with its base used, stays so for every later vector with
// the same index, so the search for one goes on at `resume`, past where
// the last one was placed.
int single_fit(count_t from, const TakenPositions &taken, const BaseSet &bases, int &resume,
               int lowest_free) {
    for (int j = std::max(resume, lowest_free) - from;; j += set_word_bits) {
        const set_word open = ~taken.window(j + from) & ~bases.window(j);
        if (open == 0) continue;
        const int base = j + std::countr_zero(open);
        resume = base + from + 1;
        return base;
    }
}

// Places the vector at position i of the order at its first fit.
int pack_vector(const TableVectors &vectors, PackedTables &packed, const BaseSet &bases,
                TakenPositions &taken, KeySearches &searches, int i) {
    int v = packed.vector_order[i];
    int t = vectors.vector_tally[v];
    const auto &froms = vectors.vector_froms[v];
    const auto &tos = vectors.vector_tos[v];
    if (t == 0) internal_error("pack_vector");

    const int base =
        t == 1 ? single_fit(froms[0], taken, bases, searches.single(froms[0]), packed.lowest_free)
               : first_fit(froms, taken, bases, searches.of(v), packed.lowest_free);

    reach_position(packed, base + froms[t - 1]);
    for (int k = 0; k < t; ++k) {
        packed.packed_table[base + froms[k]] = tos[k];
        packed.packed_check[base + froms[k]] = froms[k];
        taken.take(base + froms[k]);
    }
    const int size = static_cast<int>(packed.packed_table.size());
    while (packed.lowest_free < size && packed.packed_table[packed.lowest_free] != 0)
        ++packed.lowest_free;
    int last = base + froms[t - 1];
    if (last > packed.highest_used) packed.highest_used = last;
    return base;
}

count_t base_of(const PackedTables &packed, int v) {
    return v < static_cast<int>(packed.vector_base.size()) ? packed.vector_base[v] : flag_entry;
}

// The values with every flag_entry shown as the parser's YYFLAG.
std::vector<count_t> with_flag(std::vector<count_t> values, count_t flag) {
    std::replace(values.begin(), values.end(), flag_entry, flag);
    return values;
}

void write_bases(FILE *out, const Grammar &grammar, int state_count, count_t flag,
                 const PackedTables &packed) {
    std::vector<count_t> bases(std::max(state_count, 1));
    for (int v = 0; v < static_cast<int>(bases.size()); ++v) bases[v] = base_of(packed, v);
    write_table(out, "yypact", with_flag(std::move(bases), flag));
    if (grammar.nonterminal_count > 0) {
        std::vector<count_t> goto_bases(grammar.nonterminal_count);
        for (int k = 0; k < grammar.nonterminal_count; ++k)
            goto_bases[k] = base_of(packed, state_count + k);
        write_table(out, "yypgoto", with_flag(std::move(goto_bases), flag));
    }
}

// yytable and yycheck hold the positions 0 to YYLAST.
void fit_to_highest_used(PackedTables &packed) {
    reach_position(packed, packed.highest_used);
    packed.packed_table.resize(static_cast<size_t>(packed.highest_used) + 1);
    packed.packed_check.resize(static_cast<size_t>(packed.highest_used) + 1);
}

void write_packed_table(FILE *out, count_t flag, const PackedTables &packed) {
    fprintf(out, "\n\n#define\tYYLAST\t\t%d\n\n", packed.highest_used);
    write_table(out, "yytable", with_flag(packed.packed_table, flag));
}

}  // namespace

void sort_vectors(const TableVectors &vectors, PackedTables &packed) {
    auto &order = packed.vector_order;
    order.clear();
    for (int v = 0; v < vectors.vector_count; ++v)
        if (vectors.vector_tally[v] > 0) order.push_back(v);
    // Widest first, then densest; the stable sort keeps equals in number
    // order.
    std::stable_sort(order.begin(), order.end(), [&vectors](int a, int b) {
        if (vectors.vector_width[a] != vectors.vector_width[b])
            return vectors.vector_width[a] > vectors.vector_width[b];
        return vectors.vector_tally[a] > vectors.vector_tally[b];
    });
}

void pack_table(const TableVectors &vectors, int state_count, PackedTables &packed) {
    packed.vector_base.assign(vectors.vector_count, flag_entry);
    packed.packed_table.clear();
    packed.packed_check.clear();
    packed.lowest_free = 0;
    packed.highest_used = 0;

    int largest_index = 0;
    for (int v : packed.vector_order)
        largest_index = std::max(largest_index, static_cast<int>(vectors.vector_froms[v].back()));
    BaseSet bases(largest_index);
    const std::vector<int> matches = earlier_matches(vectors, packed.vector_order, state_count);
    TakenPositions taken;
    KeySearches searches(vectors, packed.vector_order, matches);
    for (int i = 0; i < static_cast<int>(packed.vector_order.size()); ++i) {
        int v = packed.vector_order[i];
        int m = matches[i];
        int base = m >= 0 ? packed.vector_base[packed.vector_order[m]]
                          : pack_vector(vectors, packed, bases, taken, searches, i);
        bases.insert(base);
        packed.vector_base[v] = base;
    }
}

TableRows table_rows(const Grammar &grammar, const Lr0Automaton &automaton,
                     const LalrTables &tables, const ResolvedActions &actions) {
    TableRows rows;
    rows.state_count = automaton.state_count;
    rows.final_state = automaton.final_state;
    rows.state_symbols = tables.state_symbol;
    rows.goto_index = tables.goto_index;
    rows.goto_sources = tables.goto_source;
    rows.vectors = TableVectors(rows.state_count + grammar.nonterminal_count);
    rows.default_actions = default_actions(actions, rows.state_count, rows.vectors);
    rows.default_gotos = default_gotos(grammar, tables, rows.state_count, rows.vectors);
    return rows;
}

ParserTables pack_parser_tables(TableRows rows) {
    ParserTables parser;
    sort_vectors(rows.vectors, parser.packed);
    pack_table(rows.vectors, rows.state_count, parser.packed);
    fit_to_highest_used(parser.packed);
    parser.state_count = rows.state_count;
    parser.final_state = rows.final_state;
    parser.state_symbols = std::move(rows.state_symbols);
    parser.default_actions = std::move(rows.default_actions);
    parser.default_gotos = std::move(rows.default_gotos);
    parser.goto_index = std::move(rows.goto_index);
    parser.goto_sources = std::move(rows.goto_sources);
    return parser;
}

void write_action_tables(FILE *out, const Grammar &grammar, const ParserTables &parser) {
    write_table(out, "yydefact", parser.default_actions);
    if (!parser.default_gotos.empty()) write_table(out, "yydefgoto", parser.default_gotos);
    const count_t flag = parser_flag(grammar, parser.state_count);
    write_bases(out, grammar, parser.state_count, flag, parser.packed);
    write_packed_table(out, flag, parser.packed);
    write_table(out, "yycheck", parser.packed.packed_check);
}

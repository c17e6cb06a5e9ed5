#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// Lines of text kept end to end in one block, with where each begins and how long it is: a list
// of 30,000 short lines takes a third of the memory of as many strings, and no allocation a
// line. A view of a line stays valid until the store next changes.
class LineStore {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const LineStore *store, std::size_t index) : m_store(store), m_index(index) {}
        std::string_view operator*() const { return (*m_store)[m_index]; }
        std::string_view operator[](difference_type n) const { return *(*this + n); }
        const_iterator &operator++() { return ++m_index, *this; }
        const_iterator operator++(int) { return {m_store, m_index++}; }
        const_iterator &operator--() { return --m_index, *this; }
        const_iterator operator--(int) { return {m_store, m_index--}; }
        const_iterator &operator+=(difference_type n) {
            return m_index += static_cast<std::size_t>(n), *this;
        }
        const_iterator &operator-=(difference_type n) {
            return m_index -= static_cast<std::size_t>(n), *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b) {
            return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) {
            return a.m_index == b.m_index;
        }
        friend auto operator<=>(const const_iterator &a, const const_iterator &b) {
            return a.m_index <=> b.m_index;
        }

    private:
        const LineStore *m_store = nullptr;
        std::size_t m_index = 0;
    };

    LineStore() = default;
    // From lines held as strings (tests, tools): the same lines in this form.
    LineStore(const std::vector<std::string> &lines);
    LineStore(std::initializer_list<std::string_view> lines);

    std::size_t size() const { return m_spans.size(); }
    bool empty() const { return m_spans.empty(); }
    std::string_view operator[](std::size_t index) const {
        const Span span = m_spans[index];
        return {m_bytes.data() + span.offset, span.length};
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Room for this many lines and bytes, so that a load of known size grows the store once.
    void reserve(std::size_t lines, std::size_t bytes);
    void push_back(std::string_view line);
    // A line of the two parts end to end, without making it as a string first.
    void push_back(std::string_view head, std::string_view tail);
    void insert(std::size_t index, std::string_view line);
    void erase(std::size_t index);
    void replace(std::size_t index, std::string_view line);
    // Keeps the room taken, for the next lines.
    void clear();
    // Gives back the room reserved beyond the lines held.
    void shrink_to_fit();

    // The bytes held, those of replaced and erased lines not yet dropped included.
    std::size_t ByteCount() const { return m_bytes.size(); }
    std::vector<std::string> ToVector() const;
    friend bool operator==(const LineStore &store, const std::vector<std::string> &lines);

private:
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };
    // Whether these bytes lie in the block.
    bool Holds(std::string_view part) const;
    // Appends a line of the two parts end to end (either may lie in this store) and says where
    // it is.
    Span Append(std::string_view head, std::string_view tail);
    // Append for parts that lie in this store, through a copy: they would move while the block
    // grows. Kept out of Append so that its usual path needs no stack guard.
    Span AppendCopy(std::string_view head, std::string_view tail);
    // Drops the bytes of replaced and erased lines once they outweigh the lines kept.
    void CompactIfWasteful();

    std::string m_bytes;
    std::vector<Span> m_spans;
    std::size_t m_unused = 0; // bytes of m_bytes no line refers to
};

// A change of lines that a list shows, in the order it was made: lines changed in place and lines
// inserted, or every line at once.
struct LinesUpdate {
    struct Line {
        int index;
        bool inserted; // false: changed in place
    };
    bool whole = false;
    std::vector<Line> lines;

    void Changed(int index) { lines.push_back({index, false}); }
    void Inserted(int index) { lines.push_back({index, true}); }
    bool Empty() const { return !whole && lines.empty(); }
};

/*
 * Keeps lines as spans into one byte block that edits only append to. Inserting or replacing a
 * line adds its bytes at the end and points a span at them, so line order lives in the spans, not
 * in the bytes. Erased and replaced bytes stay behind, counted in m_unused, until compaction
 * rebuilds the block.
 */
#include "platform/LineStore.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

LineStore::LineStore(const std::vector<std::string> &lines) {
    for (const std::string &line : lines)
        push_back(line);
}

LineStore::LineStore(std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines)
        push_back(line);
}

void LineStore::reserve(std::size_t lines, std::size_t bytes) {
    m_spans.reserve(lines);
    m_bytes.reserve(bytes);
}

// std::less and std::greater_equal order even pointers into unrelated memory, where the built-in
// operators promise nothing.
bool LineStore::Holds(std::string_view part) const {
    return !part.empty() && std::greater_equal<>()(part.data(), m_bytes.data()) &&
           std::less<>()(part.data(), m_bytes.data() + m_bytes.size());
}

LineStore::Span LineStore::Append(std::string_view head, std::string_view tail) {
    if (Holds(head) || Holds(tail))
        return AppendCopy(head, tail);
    // Offsets and lengths are 32-bit, so the check comes before anything changes and a refused
    // line leaves the block as it was.
    if (m_bytes.size() + head.size() + tail.size() > UINT32_MAX)
        throw std::length_error("LineStore");
    const Span span{static_cast<std::uint32_t>(m_bytes.size()),
                    static_cast<std::uint32_t>(head.size() + tail.size())};
    m_bytes += head;
    m_bytes += tail;
    return span;
}

LineStore::Span LineStore::AppendCopy(std::string_view head, std::string_view tail) {
    std::string whole(head);
    whole += tail;
    // The copy lies outside the block, so this call takes the direct path and cannot recurse
    // again.
    return Append(whole, {});
}

void LineStore::push_back(std::string_view line) { m_spans.push_back(Append(line, {})); }

void LineStore::push_back(std::string_view head, std::string_view tail) {
    m_spans.push_back(Append(head, tail));
}

void LineStore::insert(std::size_t index, std::string_view line) {
    const Span span = Append(line, {});
    m_spans.insert(m_spans.begin() + static_cast<std::ptrdiff_t>(index), span);
}

void LineStore::erase(std::size_t index) {
    m_unused += m_spans[index].length;
    m_spans.erase(m_spans.begin() + static_cast<std::ptrdiff_t>(index));
    CompactIfWasteful();
}

void LineStore::replace(std::size_t index, std::string_view line) {
    // Appended before the old span is given up, so a throw here keeps the old line.
    const Span span = Append(line, {});
    m_unused += m_spans[index].length;
    m_spans[index] = span;
    CompactIfWasteful();
}

void LineStore::clear() {
    m_bytes.clear();
    m_spans.clear();
    m_unused = 0;
}

void LineStore::shrink_to_fit() {
    m_bytes.shrink_to_fit();
    m_spans.shrink_to_fit();
}

void LineStore::CompactIfWasteful() {
    // With 5000 unused bytes, a block of 12000 stays as it is and one of 10000 is rebuilt; below
    // 4096 the copying is never done.
    if (m_unused < 4096 || m_unused < m_bytes.size() / 2)
        return;
    std::string kept;
    kept.reserve(m_bytes.size() - m_unused);
    // Copying in span order also puts the bytes back into line order.
    for (Span &span : m_spans) {
        const auto offset = static_cast<std::uint32_t>(kept.size());
        kept.append(m_bytes, span.offset, span.length);
        span.offset = offset;
    }
    m_bytes = std::move(kept);
    m_unused = 0;
}

std::vector<std::string> LineStore::ToVector() const { return {begin(), end()}; }

bool operator==(const LineStore &store, const std::vector<std::string> &lines) {
    return std::equal(store.begin(), store.end(), lines.begin(), lines.end());
}

#include "app/ListModel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include "app/QtText.h"
#include "platform/Controls.h"
#include "platform/Text.h"

ListModel::ListModel(const LineList &list, QObject *parent)
    : QAbstractListModel(parent), m_list(list), m_rows(list.GetCount()) {}

int ListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

QVariant ListModel::data(const QModelIndex &index, int role) const {
    if ((role != Qt::DisplayRole && role != Qt::AccessibleTextRole) || !index.isValid() ||
        index.row() >= m_list.GetCount())
        return {};
    const std::string_view line = m_list.GetText(index.row());
    const TextEncoding encoding = m_list.GetTextEncoding();
    if (role == Qt::AccessibleTextRole) {
        // A screen reader says that an answer is there, not what it is.
        if (const auto hidden = HiddenPart(index.row()))
            return ToQt(line.substr(0, hidden->begin), encoding) + ToQt(u8"（答え）") +
                   ToQt(line.substr(hidden->end), encoding);
    }
    return ToQt(line, encoding);
}

std::string_view ListModel::Line(int row) const { return m_list.GetText(row); }

TextEncoding ListModel::Encoding() const { return m_list.GetTextEncoding(); }

// The core has already changed when it notifies; Qt only needs the row counts to follow. A line
// changed in place (F2, F5, F6, the marks) is one changed row: removing and inserting a row would
// make the view lay out every row of a full list again.
void ListModel::Inserted(int row) {
    ++m_generation;
    m_rowsMoved = true;
    beginInsertRows({}, row, row);
    ++m_rows;
    endInsertRows();
}

void ListModel::Changed(int row) {
    ++m_generation;
    m_changedRows.push_back(row);
    emit dataChanged(index(row), index(row), {Qt::DisplayRole});
}

std::optional<std::vector<int>> ListModel::TakeChangedRows() const {
    std::optional<std::vector<int>> rows;
    if (!m_rowsMoved)
        rows = std::move(m_changedRows);
    m_changedRows.clear();
    m_rowsMoved = false;
    return rows;
}

void ListModel::Reset() {
    ++m_generation;
    m_rowsMoved = true;
    beginResetModel();
    m_rows = m_list.GetCount();
    endResetModel();
}

namespace {
// Lines measured exactly, the widest by estimate: the estimate misses only kerning and glyphs
// of unusual width, which cannot move the widest line this far down.
constexpr std::size_t kMeasuredLines = 32;
} // namespace

WidestLineDelegate::WidestLineDelegate(const ListModel &model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model) {}

int WidestLineDelegate::Advance(char16_t c) const { return m_metrics->horizontalAdvance(QChar(c)); }

// A byte's own character: ASCII, a half-width kana, else the stand-in of a damaged byte.
int WidestLineDelegate::SingleAdvance(unsigned char b) const {
    int &advance = m_single[b];
    if (advance < 0) {
        char16_t c = u'?';
        if (b < 0x80)
            c = b;
        else if (b >= 0xA1 && b <= 0xDF)
            c = static_cast<char16_t>(0xFF61 + (b - 0xA1));
        advance = Advance(c);
        // A tab reaches the next tab stop: counted at the most it can take, not as one glyph.
        if (b == '\t')
            advance = std::max(advance, m_metrics->horizontalAdvance(QStringLiteral("\t")));
    }
    return advance;
}

int WidestLineDelegate::DoubleAdvance() const {
    if (m_double < 0) {
        for (char16_t c : std::u16string_view(u"あ漢Ｗ■"))
            m_double = std::max(m_double, Advance(c));
    }
    return m_double;
}

// The advance of a column (TextWidth) of a line without control characters, if the face has one.
// A face that draws narrow and wide letters, digits, signs and half-width kana alike, and a wide
// character at twice their advance, is a fixed-pitch face such as the form's gothic one: every
// other character takes one of these two advances too. Measuring all 160 single-byte characters
// instead would cost more than estimating the lines.
void WidestLineDelegate::MeasureUniformAdvance() const {
    if (m_uniform == kNotMeasured) {
        const int advance = SingleAdvance('?');
        bool uniform = advance > 0 && DoubleAdvance() == 2 * advance;
        for (unsigned char b : {' ', 'i', 'l', 'W', 'm', '0', '@', '\xB1' /* ｱ */, '\xDF' /* ﾟ */})
            uniform = uniform && SingleAdvance(b) == advance;
        m_uniform = uniform ? advance : 0;
    }
}

namespace {
// Whether a line holds a control character (a byte below 0x20, or 0x7F), eight bytes at a time:
// a face draws those at an advance of their own.
bool HasControlByte(std::string_view line) {
    constexpr std::uint64_t ones = 0x0101010101010101U;
    constexpr std::uint64_t highs = 0x8080808080808080U;
    const char *p = line.data();
    const std::size_t size = line.size();
    for (std::size_t i = 0; i < size; i += 8) {
        // The last bytes padded with spaces.
        std::uint64_t x = 0x2020202020202020U;
        if (i + 8 <= size)
            std::memcpy(&x, p + i, 8);
        else
            std::memcpy(&x, p + i, size - i);
        const std::uint64_t del = x ^ (0x7F * ones);
        // Exact as a yes or no: some byte is below 0x20, or some byte is 0x7F.
        if ((((x - 0x20 * ones) & ~x) | ((del - ones) & ~del)) & highs)
            return true;
    }
    return false;
}
} // namespace

// Each single-byte character by its own advance, each double-byte character by the widest of a
// few full-width ones; a UTF-8 line's ASCII by its own advance, a wide character as a double-byte
// one, any other character as the widest Latin capital. Measuring every line of a full list would
// take far longer than showing it.
int WidestLineDelegate::Estimate(std::string_view line, TextEncoding encoding) const {
    if (m_uniform > 0 && !HasControlByte(line))
        return static_cast<int>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(m_uniform) * TextWidth(line, encoding),
                                    std::numeric_limits<int>::max()));
    const auto *bytes = reinterpret_cast<const unsigned char *>(line.data());
    const std::size_t size = line.size();
    const int doubleAdvance = DoubleAdvance();
    int width = 0;
    if (encoding == TextEncoding::shiftJis) {
        // One look in the table a byte: its advance, or that it leads a double-byte character.
        const int *table = m_sjisTable.data();
        for (std::size_t i = 0; i < size;) {
            const int advance = table[bytes[i]];
            if (advance >= 0) {
                width += advance;
                ++i;
            } else if (advance == kLeadByte && i + 1 < size) {
                width += doubleAdvance;
                i += 2;
            } else {
                const int measured = SingleAdvance(bytes[i]);
                if (advance != kLeadByte)
                    m_sjisTable[bytes[i]] = measured;
                width += measured;
                ++i;
            }
        }
        return width;
    }
    for (std::size_t i = 0; i < size;) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            width += SingleAdvance(b);
            ++i;
            continue;
        }
        bool wide = false;
        i += CharLengthAt(line, i, encoding, wide);
        width += wide ? doubleAdvance : SingleAdvance('W');
    }
    return width;
}

void WidestLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const std::optional<drill::AnswerSpan> hidden =
        index.isValid() ? m_model.HiddenPart(index.row()) : std::nullopt;
    if (!hidden)
        return;
    // A band over the answer's glyphs, as the red sheet of a study book lies over the page: the
    // same width, so the line keeps its shape and the learner sees where the answer is.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const std::string_view line = m_model.Line(index.row());
    const TextEncoding encoding = m_model.Encoding();
    const QFontMetrics fm(opt.font);
    const int left =
        textRect.left() + margin + fm.horizontalAdvance(ToQt(line.substr(0, hidden->begin), encoding));
    const int width =
        fm.horizontalAdvance(ToQt(line.substr(hidden->begin, hidden->end - hidden->begin), encoding));
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const QColor text = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor back = opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    const QColor band((text.red() + back.red() * 3) / 4, (text.green() + back.green() * 3) / 4,
                      (text.blue() + back.blue() * 3) / 4);
    painter->fillRect(QRect(left, opt.rect.top() + 1, width, std::max(1, opt.rect.height() - 2)), band);
}

QSize WidestLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const int widest = WidestRow(option);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, widest >= 0 ? m_model.index(widest) : index);
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget);
    // Every row gets this height: it must hold Japanese text also when the widest line has none.
    opt.text = QStringLiteral("W") + ToQt(u8"あ");
    size.setHeight(std::max(
        size.height(), style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget).height()));
    return size;
}

int WidestLineDelegate::WidestRow(const QStyleOptionViewItem &option) const {
    if (m_measured && m_generation == m_model.Generation() && m_font == option.font)
        return m_widestRow;
    // A line changed in place is estimated again alone; rows that came or went, a reset or
    // another font estimate them all.
    std::optional<std::vector<int>> changed = m_model.TakeChangedRows();
    if (!m_metrics || m_font != option.font) {
        m_metrics = std::make_unique<QFontMetrics>(option.fontMetrics);
        m_single.fill(kNotMeasured);
        for (int b = 0; b < 256; ++b)
            m_sjisTable[static_cast<std::size_t>(b)] =
                IsLeadByte(static_cast<unsigned char>(b)) ? kLeadByte : kNotMeasured;
        m_double = -1;
        m_uniform = kNotMeasured;
        changed.reset();
    }
    const int rows = m_model.rowCount();
    const TextEncoding encoding = m_model.Encoding();
    MeasureUniformAdvance();
    if (!changed || m_estimates.size() != static_cast<std::size_t>(rows)) {
        m_estimates.resize(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row)
            m_estimates[static_cast<std::size_t>(row)] = Estimate(m_model.Line(row), encoding);
    } else {
        for (const int row : *changed)
            if (row >= 0 && row < rows)
                m_estimates[static_cast<std::size_t>(row)] = Estimate(m_model.Line(row), encoding);
    }

    // The kMeasuredLines widest by estimate (ties: the later row), kept as a heap whose top is
    // the narrowest of them.
    std::vector<std::pair<int, int>> candidates; // estimated width, row
    candidates.reserve(std::min(kMeasuredLines, static_cast<std::size_t>(rows)));
    for (int row = 0; row < rows; ++row) {
        const std::pair<int, int> candidate(m_estimates[static_cast<std::size_t>(row)], row);
        if (candidates.size() < kMeasuredLines) {
            candidates.push_back(candidate);
            std::push_heap(candidates.begin(), candidates.end(), std::greater<>());
        } else if (candidate > candidates.front()) {
            std::pop_heap(candidates.begin(), candidates.end(), std::greater<>());
            candidates.back() = candidate;
            std::push_heap(candidates.begin(), candidates.end(), std::greater<>());
        }
    }
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    int widestRow = -1;
    int widestWidth = -1;
    for (const auto &[estimate, row] : candidates) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, m_model.index(row));
        const int width = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget).width();
        if (width > widestWidth || (width == widestWidth && row < widestRow)) {
            widestWidth = width;
            widestRow = row;
        }
    }
    m_widestRow = widestRow;
    m_generation = m_model.Generation();
    m_font = option.font;
    m_measured = true;
    return m_widestRow;
}

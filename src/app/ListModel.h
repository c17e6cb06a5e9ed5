#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QFont>
#include <QFontMetrics>
#include <QStyledItemDelegate>

#include "drill/Grammar.h"
#include "platform/Text.h"

class LineList;

// The dictionary list's lines as a Qt model, read straight from the core's list (never copied).
class ListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ListModel(const LineList &list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The core list changed; these announce it.
    void Inserted(int row);
    void Changed(int row);
    void Reset();

    // The part of a row the red sheet covers now: [begin, end) of its bytes.
    using HiddenPartSource = std::function<std::optional<drill::AnswerSpan>(int row)>;
    void SetHiddenPart(HiddenPartSource source) { m_hiddenPart = std::move(source); }
    std::optional<drill::AnswerSpan> HiddenPart(int row) const {
        return m_hiddenPart ? m_hiddenPart(row) : std::nullopt;
    }

    // The bytes of a row, in the list's encoding.
    std::string_view Line(int row) const;
    TextEncoding Encoding() const;
    // Counts every change of the rows, so that what is derived from them knows when to look again.
    unsigned Generation() const { return m_generation; }
    // The rows changed in place since the last call, or nothing when rows came or went or the list
    // was reset (then every row is to be looked at again).
    std::optional<std::vector<int>> TakeChangedRows() const;

private:
    const LineList &m_list;
    HiddenPartSource m_hiddenPart;
    int m_rows = 0; // rows Qt has been told about
    unsigned m_generation = 0;
    mutable std::vector<int> m_changedRows;
    mutable bool m_rowsMoved = true;
};

// Sizes every row of the list as its widest line. The list takes one size for all rows, which
// keeps a list of 30,001 lines quick to show; this size lets each line show whole and gives the
// horizontal scroll bar the reach of the widest one.
class WidestLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    WidestLineDelegate(const ListModel &model, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A row whose answer is covered: its text with a band where the answer is.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    // The row whose line is widest in the option's font.
    int WidestRow(const QStyleOptionViewItem &option) const;
    // A line's width in the font, estimated from its bytes.
    int Estimate(std::string_view line, TextEncoding encoding) const;
    int Advance(char16_t c) const;
    int SingleAdvance(unsigned char b) const;
    int DoubleAdvance() const;
    void MeasureUniformAdvance() const;

    const ListModel &m_model;
    // The widest row, found for these rows and this font.
    mutable bool m_measured = false;
    mutable int m_widestRow = -1;
    mutable unsigned m_generation = 0;
    mutable QFont m_font;
    mutable std::unique_ptr<QFontMetrics> m_metrics;
    // Each row's estimated width in m_font.
    mutable std::vector<int> m_estimates;
    // Advances in m_font, measured when a line first needs them (-1: not yet): a byte's own
    // character, and the widest of a few full-width ones for a double-byte character.
    static constexpr int kNotMeasured = -1;
    static constexpr int kLeadByte = -2;
    mutable std::array<int, 256> m_single{};
    mutable int m_double = -1;
    // The advance of a column of a line without control characters, when the face has one
    // (kNotMeasured: not looked at yet, 0: it has none).
    mutable int m_uniform = kNotMeasured;
    // m_single for a Shift-JIS line, with its lead bytes marked.
    mutable std::array<int, 256> m_sjisTable{};
};

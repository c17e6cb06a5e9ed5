#pragma once

#include <string>

#include <QAbstractListModel>
#include <QFont>
#include <QStyledItemDelegate>

#include "platform/Text.h"

class CListBox;

// The dictionary list's lines as a Qt model, read straight from the core's list (never copied).
class ListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ListModel(const CListBox &list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The core list changed; these announce it.
    void Inserted(int row);
    void Deleted(int row);
    void Reset();

    // The bytes of a row, in the list's encoding.
    const std::string &Line(int row) const;
    TextEncoding Encoding() const;
    // Counts every change of the rows, so that what is derived from them knows when to look again.
    unsigned Generation() const { return m_generation; }

private:
    // Tells Qt of a held deletion: the row goes, or, when the core kept its count, it changed.
    void ReleaseHeldDeletion();

    const CListBox &m_list;
    int m_rows = 0;     // rows Qt has been told about
    int m_heldRow = -1; // a deleted row Qt has not been told about yet
    unsigned m_generation = 0;
};

// Sizes every row of the list as its widest line. The list takes one size for all rows, which
// keeps a list of 30,001 lines quick to show; this size lets each line show whole and gives the
// horizontal scroll bar the reach of the widest one.
class WidestLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    WidestLineDelegate(const ListModel &model, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The row whose line is widest in the option's font.
    int WidestRow(const QStyleOptionViewItem &option) const;

    const ListModel &m_model;
    // The widest row, found for these rows and this font.
    mutable bool m_measured = false;
    mutable int m_widestRow = -1;
    mutable unsigned m_generation = 0;
    mutable QFont m_font;
};

#include "app/ListModel.h"

#include "app/QtText.h"
#include "platform/Controls.h"

ListModel::ListModel(const CListBox &list, QObject *parent)
    : QAbstractListModel(parent), m_list(list), m_rows(list.GetCount()) {}

int ListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

QVariant ListModel::data(const QModelIndex &index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_list.GetCount())
        return {};
    return ToQt(m_list.GetText(index.row()));
}

// The core has already changed when it notifies; Qt only needs the row counts to follow.
void ListModel::Inserted(int row) {
    beginInsertRows({}, row, row);
    ++m_rows;
    endInsertRows();
}

void ListModel::Deleted(int row) {
    beginRemoveRows({}, row, row);
    --m_rows;
    endRemoveRows();
}

void ListModel::Reset() {
    beginResetModel();
    m_rows = m_list.GetCount();
    endResetModel();
}

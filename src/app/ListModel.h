#pragma once

#include <QAbstractListModel>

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

private:
    const CListBox &m_list;
    int m_rows = 0; // rows Qt has been told about
};

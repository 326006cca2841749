#include "mainwindow/entry_list_model.h"

#include <QSize>

#include "symbology/entry_order.h"
#include "text/big5.h"
#include "text/qt_text.h"

EntryListModel::EntryListModel(QObject* parent) : QAbstractListModel(parent) {}

int EntryListModel::Insert(std::string entry) {
    const auto row = static_cast<int>(SortedPlace(entries_, entry));
    beginInsertRows(QModelIndex(), row, row);
    entries_.insert(entries_.begin() + row, std::move(entry));
    endInsertRows();
    return row;
}

void EntryListModel::Remove(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
}

void EntryListModel::Replace(std::vector<std::string> entries) {
    SortEntries(entries);
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

void EntryListModel::AddSorted(std::vector<std::string> entries) {
    beginResetModel();
    entries_ = MergeSorted(std::move(entries_), std::move(entries));
    endResetModel();
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(entries_.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return ToQString(CharacterPrefix(entries_[index.row()], kShownEntryBytes));
    case Qt::SizeHintRole:
        // Rows stretch to the view's width; a long entry is cut at the edge.
        return QSize(1, kEntryRowHeight);
    default:
        return {};
    }
}

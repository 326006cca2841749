#include "mainwindow/entry_list_model.h"

#include <QApplication>
#include <QSize>
#include <QStyle>

#include "symbology/entry_order.h"
#include "symbology/entry_refusal.h"
#include "text/big5.h"
#include "text/qt_text.h"

EntryListModel::EntryListModel(QObject* parent) : QAbstractListModel(parent) {}

int EntryListModel::Insert(std::string entry) {
    const auto row = static_cast<int>(SortedPlace(entries_, entry));
    beginInsertRows(QModelIndex(), row, row);
    refused_.insert(refused_.begin() + row, Refused(entry));
    entries_.insert(entries_.begin() + row, std::move(entry));
    endInsertRows();
    return row;
}

void EntryListModel::Remove(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    entries_.erase(entries_.begin() + row);
    refused_.erase(refused_.begin() + row);
    endRemoveRows();
}

void EntryListModel::Replace(std::vector<std::string> entries) {
    SortEntries(entries);
    beginResetModel();
    entries_ = std::move(entries);
    MarkAll();
    endResetModel();
}

void EntryListModel::AddSorted(std::vector<std::string> entries) {
    beginResetModel();
    entries_ = MergeSorted(std::move(entries_), std::move(entries));
    MarkAll();
    endResetModel();
}

int EntryListModel::Mend(int row, std::string entry) {
    Remove(row);
    return Insert(std::move(entry));
}

void EntryListModel::SetChecks(Edition edition, int maxChars) {
    if (edition == edition_ && maxChars == maxChars_) return;
    edition_ = edition;
    maxChars_ = maxChars;
    MarkAll();
}

std::vector<std::size_t> EntryListModel::RefusedRows() const {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < refused_.size(); ++i)
        if (refused_[i]) rows.push_back(i);
    return rows;
}

bool EntryListModel::Refused(const std::string& entry) const {
    // The place does not change whether an entry is refused; the tooltip spells its own.
    return !EntryRefusal(entry, 1, edition_, maxChars_).empty();
}

void EntryListModel::MarkAll() {
    refused_.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) refused_[i] = Refused(entries_[i]);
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
    case Qt::DecorationRole:
        if (refused_[index.row()]) return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    case Qt::ToolTipRole:
        if (refused_[index.row()])
            return ToQString(EntryRefusal(entries_[index.row()], index.row() + 1, edition_, maxChars_));
        return {};
    case Qt::SizeHintRole:
        // Rows stretch to the view's width; a long entry is cut at the edge.
        return QSize(1, kEntryRowHeight);
    default:
        return {};
    }
}

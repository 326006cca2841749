#pragma once
#include <QAbstractListModel>
#include <string>
#include <vector>

#include "symbology/edition.h"

// The entry list's rows: one sorted vector of Big5 entries, shown decoded. Views ask
// only for the rows they show, so a list of any length stays quick; a row shows a
// bounded prefix of its entry, so an entry of any length does too. Entries() is whole.
// An entry the preview would refuse is marked with an icon, its refusal as the tooltip.
class EntryListModel : public QAbstractListModel {
public:
    explicit EntryListModel(QObject* parent = nullptr);

    const std::vector<std::string>& Entries() const { return entries_; }

    // Adds the entry at its sorted place and returns its row.
    int Insert(std::string entry);
    void Remove(int row);
    // Replaces every entry; the new ones are sorted here.
    void Replace(std::vector<std::string> entries);
    // Adds entries already in the list's order, each after the entries equal to it.
    void AddSorted(std::vector<std::string> entries);
    // Replaces the entry at row, which then takes its sorted place; returns that place.
    int Mend(int row, std::string entry);

    // The checks the marks follow; marks change without a change of the entries, so
    // without dataChanged: the views are for the caller to repaint.
    void SetChecks(Edition edition, int maxChars);
    // Rows the preview would refuse, in order.
    std::vector<std::size_t> RefusedRows() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    bool Refused(const std::string& entry) const;
    void MarkAll();

    std::vector<std::string> entries_;
    std::vector<char> refused_;  // one flag per entry
    Edition edition_ = Edition::FullAscii;
    int maxChars_ = 0;
};

// Bytes of an entry a row shows: more than the widest row can hold, few enough that
// laying the text out on each repaint stays quick.
inline constexpr std::size_t kShownEntryBytes = 1024;

// Height of a list row in pixels.
inline constexpr int kEntryRowHeight = 16;

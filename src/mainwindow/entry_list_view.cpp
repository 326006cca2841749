#include "mainwindow/entry_list_view.h"

#include <QItemSelectionModel>

EntryListView::EntryListView(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void EntryListView::setModel(QAbstractItemModel* model) {
    QListView::setModel(model);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ++changes_; });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ++changes_; });
}

template <class Base>
void EntryListView::Watch(Base base) {
    const unsigned before = changes_;
    base();
    if (changes_ != before)
        emit UserChanged();
}

void EntryListView::mousePressEvent(QMouseEvent* e) { Watch([&] { QListView::mousePressEvent(e); }); }
void EntryListView::mouseMoveEvent(QMouseEvent* e) { Watch([&] { QListView::mouseMoveEvent(e); }); }
void EntryListView::mouseReleaseEvent(QMouseEvent* e) { Watch([&] { QListView::mouseReleaseEvent(e); }); }
void EntryListView::mouseDoubleClickEvent(QMouseEvent* e) { Watch([&] { QListView::mouseDoubleClickEvent(e); }); }
void EntryListView::keyPressEvent(QKeyEvent* e) { Watch([&] { QListView::keyPressEvent(e); }); }

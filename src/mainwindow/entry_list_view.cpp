#include "mainwindow/entry_list_view.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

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
void EntryListView::mouseDoubleClickEvent(QMouseEvent* e) {
    Watch([&] { QListView::mouseDoubleClickEvent(e); });
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid()) emit MendAsked();
}

void EntryListView::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        switch (e->key()) {
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit MendAsked();
            return;
        case Qt::Key_Delete:
            emit DeleteAsked();
            return;
        default:
            break;
        }
    }
    Watch([&] { QListView::keyPressEvent(e); });
}

#pragma once
#include <QListView>

// The entry list: extended multi-selection over an EntryListModel. UserChanged
// fires once per mouse or key action of the user that moved the cursor or changed
// the selection; the program's own changes never fire it. F2, Enter and a double-click
// on an entry ask for the current entry to be mended; the Delete key asks for it to go.
class EntryListView : public QListView {
    Q_OBJECT
public:
    explicit EntryListView(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;

signals:
    void UserChanged();
    void MendAsked();
    void DeleteAsked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <class Base>
    void Watch(Base base);

    unsigned changes_ = 0;  // selection or cursor changes so far, whoever made them
};

#include "mainwindow/event_hooks.h"

#include <QApplication>

#include "ui/dialog_box.h"

namespace {

class EventHook : public QObject {
public:
    EventHook(QObject* watched, QEvent::Type type, std::function<void()> handler)
        : QObject(watched), type_(type), handler_(std::move(handler)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_)
            handler_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> handler_;
};

}  // namespace

void HookEvent(QObject* watched, QEvent::Type type, std::function<void()> handler) {
    new EventHook(watched, type, std::move(handler));
}

FormActivation::FormActivation(QWidget* form, std::function<void()> onActivate)
    : QObject(form), form_(form), onActivate_(std::move(onActivate)) {
    qApp->installEventFilter(this);
}

bool FormActivation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::WindowActivate || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || IsDialogBox(window) || window == activeForm_)
        return false;
    activeForm_ = window;
    if (window == form_)
        onActivate_();
    return false;
}

#pragma once
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// Calls a handler whenever the watched object gets an event of one type; the event
// then goes on to the object as usual. The hook lives as long as the object.
void HookEvent(QObject* watched, QEvent::Type type, std::function<void()> handler);

// Tells when a form counts as activated: when it becomes the active window and the
// window of ours that was active before it was another form (or none yet). Dialog
// boxes do not count, so an error box that a redraw on activation shows cannot
// set off the activation again when it closes.
class FormActivation : public QObject {
public:
    FormActivation(QWidget* form, std::function<void()> onActivate);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* form_;
    std::function<void()> onActivate_;
    QPointer<QWidget> activeForm_;
};

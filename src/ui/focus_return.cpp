/*
 * Remembers, for each modal top-level window as it is shown, the window that was active just
 * before, and when that dialog hides hands activation back to it on a later turn of the event
 * loop. The filter only observes and returns false for every event.
 */
#include "ui/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace velmora::ui {

FocusReturn::FocusReturn(QObject* parent) : QObject(parent) {}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isModal()) return false;
    if (type == QEvent::Show) {
        QWidget* active = QApplication::activeWindow();
        // A dialog that is already active has nothing to return to; showing a dialog again
        // replaces its earlier entry.
        if (active != window) returnTo_.insert(window, active);
    } else {
        giveBack(window);
    }
    return false;
}

void FocusReturn::giveBack(QWidget* dialog) {
    const QPointer<QWidget> target = returnTo_.take(dialog);
    if (target.isNull()) return;
    // After the events of the close: another dialog may open at once, or
    // a window manager may already have given the focus back.
    QTimer::singleShot(0, target.data(), [target] {
        // Activation is given back only if the target still exists and is visible, no other modal
        // dialog is up and no visible window already holds it.
        if (target.isNull() || !target->isVisible()) return;
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != target) return;
        const QWidget* active = QApplication::activeWindow();
        if (active != nullptr && active->isVisible()) return;
        target->activateWindow();
    });
}

}  // namespace velmora::ui

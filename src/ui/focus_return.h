// Gives the keyboard back to the window the player was using when a modal
// dialog closes. Without a window manager nothing else does, and the keys
// did nothing until the map was clicked.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace velmora::ui {

// Watches every window of the application (install it on the application).
class FocusReturn : public QObject {
  public:
    explicit FocusReturn(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void giveBack(QWidget* dialog);

    QHash<QWidget*, QPointer<QWidget>> returnTo_;
};

}  // namespace velmora::ui

// Placing dialogs over the main window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace velmora::ui {

// The windows are laid out by their outer size, frame included; Qt sizes the
// client area. This is the frame a Windows desktop adds around a client area
// (4 pixels on each side, a 19-pixel caption).
inline constexpr QSize kWindowFrame{8, 27};

// The client size of a window whose outer size is given.
constexpr QSize clientSizeFor(int outerWidth, int outerHeight) {
    return {outerWidth - kWindowFrame.width(), outerHeight - kWindowFrame.height()};
}

// Top-left corner that centres a window of `own` size over `main`; halves
// are truncated toward zero.
QPoint centredPosition(const QRect& main, const QSize& own);

// Moves `window` so it is centred over `main` (frame geometry); does nothing
// when either is null.
void centreOver(QWidget* window, QWidget* main);

// Moves `window` to `topLeft`, pulled back inside the screen's available
// area when it would stick out (the fixed positions assume a tall screen).
void placeOnScreen(QWidget* window, QPoint topLeft);

// Serves the event queue until the shown window is exposed on screen (at
// most a few seconds, for a window system that never says so).
void waitUntilExposed(QWidget* window);

// Keeps a window placed relative to the main window: when the main window
// moves (it is watched), the follower moves by the same amount, pulled back on screen. A
// place the player gives the follower becomes its new place relative to the
// main window; a place forced by the screen edge does not, so the follower
// returns to its place when the main window comes back.
class WindowFollower {
  public:
    WindowFollower(QWidget* follower, QWidget* main);
    ~WindowFollower();
    WindowFollower(const WindowFollower&) = delete;
    WindowFollower& operator=(const WindowFollower&) = delete;

    // Puts the follower at main's top-left + offset (on screen) and keeps
    // that offset.
    void placeAt(QPoint offset);
    // The follower's place relative to the main window's top-left.
    QPoint offset() const { return offset_; }
    bool placed() const { return placed_; }

  private:
    class Watcher;
    void mainMoved();
    void followerMoved();
    void moveFollower();

    QWidget* follower_;
    QWidget* main_;
    Watcher* watcher_;
    QPoint offset_;
    QPoint expected_;
    bool placed_ = false;
    bool moving_ = false;
};

}  // namespace velmora::ui

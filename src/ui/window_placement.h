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

// A place the rules give for a 1024 x 768 desktop, counted from the top-left
// of the main window the window belongs to (its parent's window).
QPoint fromMainWindow(const QWidget* window, QPoint designed);

// An offset from the main window's top-left (the one `window` belongs to),
// pulled back so that the window lies inside the main window's frame where
// it fits: a place designed for the map's natural size, in a main window
// of another size.
QPoint insideMainWindow(const QWidget* window, QPoint offset);

// Where placeOnScreen puts the window: pulled back inside the screen's
// available area, frame included (reckoned before the first show), and off
// the status line of its main window.
QPoint onScreenPlace(const QWidget* window, QPoint topLeft);

// Moves `window` to `topLeft`, pulled back inside the screen's available
// area when it would stick out (the fixed positions assume a tall screen)
// and moved up off its main window's status line.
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

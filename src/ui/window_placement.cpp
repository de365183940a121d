#include "ui/window_placement.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace velmora::ui {

QPoint centredPosition(const QRect& main, const QSize& own) {
    // Integer division in C++ truncates toward zero, as wanted.
    return {main.left() + (main.width() - own.width()) / 2,
            main.top() + (main.height() - own.height()) / 2};
}

void centreOver(QWidget* window, QWidget* main) {
    if (window == nullptr || main == nullptr) return;
    const QRect mainFrame = main->frameGeometry();
    const QSize ownSize = window->frameGeometry().size();
    window->move(centredPosition(mainFrame, ownSize));
}

QPoint fromMainWindow(const QWidget* window, QPoint designed) {
    const QWidget* owner = window != nullptr ? window->parentWidget() : nullptr;
    if (owner == nullptr) return designed;
    return owner->window()->frameGeometry().topLeft() + designed;
}

namespace {

// The outer size the window will have: before its first show the window
// system has not framed it yet, so a frame is reckoned in.
QSize outerSize(const QWidget* window) {
    const QSize frame = window->frameGeometry().size();
    if (frame.width() > window->width() && frame.height() > window->height()) return frame;
    return window->size() + kWindowFrame;
}

// The status line of the main window the window belongs to, on screen;
// empty when there is none in sight.
QRect ownersStatusLine(const QWidget* window) {
    const QWidget* owner = window->parentWidget();
    if (owner == nullptr) return {};
    const auto* line = owner->window()->findChild<QStatusBar*>();
    if (line == nullptr || !line->isVisible()) return {};
    return QRect(line->mapToGlobal(QPoint(0, 0)), line->size());
}

}  // namespace

QPoint insideMainWindow(const QWidget* window, QPoint offset) {
    const QWidget* owner = window->parentWidget();
    if (owner == nullptr) return offset;
    const QSize room = owner->window()->frameGeometry().size() - outerSize(window);
    offset.setX(std::max(0, std::min(offset.x(), room.width())));
    offset.setY(std::max(0, std::min(offset.y(), room.height())));
    return offset;
}

QPoint onScreenPlace(const QWidget* window, QPoint topLeft) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QSize own = outerSize(window);
    if (screen == nullptr) return topLeft;
    const QRect area = screen->availableGeometry();
    topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - own.width())));
    topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - own.height())));
    // The status line says what the player can do now: keep it in sight.
    const QRect line = ownersStatusLine(window);
    if (line.isValid() && QRect(topLeft, own).intersects(line))
        topLeft.setY(std::max(area.top(), line.top() - own.height()));
    return topLeft;
}

void placeOnScreen(QWidget* window, QPoint topLeft) {
    if (window == nullptr) return;
    window->move(onScreenPlace(window, topLeft));
}

void waitUntilExposed(QWidget* window) {
    constexpr int kLimitMs = 3000;
    constexpr int kStepMs = 10;
    QPointer<QWidget> alive(window);
    QElapsedTimer clock;
    clock.start();
    while (alive && alive->isVisible() && alive->windowHandle() != nullptr &&
           !alive->windowHandle()->isExposed() && clock.elapsed() < kLimitMs) {
        QEventLoop loop;
        QTimer::singleShot(kStepMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

}  // namespace velmora::ui

namespace velmora::ui {

// Sees the follower's moves without the follower having to be a subclass.
class WindowFollower::Watcher : public QObject {
  public:
    explicit Watcher(WindowFollower& owner) : owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Move) return false;
        if (watched == owner_.main_) {
            owner_.mainMoved();
        } else {
            owner_.followerMoved();
        }
        return false;
    }

  private:
    WindowFollower& owner_;
};

WindowFollower::WindowFollower(QWidget* follower, QWidget* main)
    : follower_(follower), main_(main), watcher_(new Watcher(*this)) {
    follower_->installEventFilter(watcher_);
    main_->installEventFilter(watcher_);
}

WindowFollower::~WindowFollower() {
    delete watcher_;
}

void WindowFollower::placeAt(QPoint offset) {
    offset_ = offset;
    placed_ = true;
    moveFollower();
}

void WindowFollower::mainMoved() {
    if (placed_ && follower_->isVisible()) moveFollower();
}

void WindowFollower::moveFollower() {
    moving_ = true;
    placeOnScreen(follower_, main_->frameGeometry().topLeft() + offset_);
    moving_ = false;
    // The window system may report the move later.
    expected_ = follower_->frameGeometry().topLeft();
}

void WindowFollower::followerMoved() {
    // Only a move the player made sets a new place.
    if (moving_ || !placed_ || !follower_->isVisible()) return;
    if (follower_->frameGeometry().topLeft() == expected_) return;
    offset_ = follower_->frameGeometry().topLeft() - main_->frameGeometry().topLeft();
}

}  // namespace velmora::ui

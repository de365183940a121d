#include "ui/conversation_window.h"

#include <QHideEvent>
#include <QShowEvent>

#include "ui/progress_report.h"
#include "ui/serif_box.h"
#include "ui/window_placement.h"

namespace velmora::ui {
namespace {

const QPoint kDesignedPosition{160, 530};

}  // namespace

ConversationWindow::~ConversationWindow() = default;

ConversationWindow::ConversationWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      box_(new SerifBox(this)) {
    if (parent != nullptr) follower_ = std::make_unique<WindowFollower>(this, parent->window());
    setWindowTitle(QStringLiteral("会話"));
    setFixedSize(clientSizeFor(797, 185));
    QPalette shade = palette();
    shade.setColor(QPalette::Window, Qt::black);
    setPalette(shade);
    setAutoFillBackground(true);

    box_->setGeometry(0, 0, 788, 148);
    box_->setTextWidth(15);
    box_->setTextHeight(15);
    box_->setHorizontalSpace(5);
    box_->setVerticalSpace(5);
    box_->setAutoStop(false);
    // A click turns the page, or shows the page still typing at once.
    connect(box_, &SerifBox::clicked, box_, [this] {
        if (box_->isWaiting()) {
            box_->NextPage();
        } else {
            box_->FinishPage();
        }
    });
    // The desktop test sees that every page typed on screen.
    connect(box_, &SerifBox::pageTyped, this, [this](int visibleFrames, int characters) {
        reportProgress(QStringLiteral("speech %1 page typed: %2 frames on screen, %3 characters")
                           .arg(speeches_)
                           .arg(visibleFrames)
                           .arg(characters));
    });
    connect(box_, &SerifBox::rightClicked, this, [this] {
        if (skipRequested_) skipRequested_();
    });
}

void ConversationWindow::open() {
    // The designed place, counted from the main window and kept inside it;
    // it follows the main window while the conversation goes on.
    if (follower_) {
        follower_->placeAt(insideMainWindow(this, kDesignedPosition));
    } else {
        placeOnScreen(this, fromMainWindow(this, kDesignedPosition));
    }
    show();
    raise();
    // Typing paints straight away: the window must be on screen before the
    // first character, or the first speech would appear all at once.
    waitUntilExposed(this);
}

void ConversationWindow::sayText(const QString& text) {
    box_->setLines({text});
    ++speeches_;
    // Input is served while typing, so a click or Esc takes effect at once.
    box_->Play(true);
}

void ConversationWindow::close() {
    hide();
    reportProgress(QStringLiteral("conversation closed"));
}

void ConversationWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) box_->ClearText();
}

void ConversationWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        box_->ClearText();
        box_->Stop();
    }
}

}  // namespace velmora::ui

/*
 * Builds the battle window as a black fixed-size frame, with the battle picture above and a
 * SerifBox dialogue strip in its last 58 pixels; clicks on the box or the window advance the box a
 * page.
 */
#include "ui/battle_window.h"

#include <QMouseEvent>

#include "ui/compressed_image.h"
#include "ui/serif_box.h"
#include "ui/window_look.h"
#include "ui/window_placement.h"

namespace velmora::ui {

BattleWindow::BattleWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mainWindow_(mainWindow),
      picture_(new CompressedImageWidget(this)),
      box_(new SerifBox(this)) {
    setWindowTitle(QStringLiteral("戦闘"));
    setFixedSize(kWidth, kHeight);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, Qt::black);
    setPalette(shade);
    setAutoFillBackground(true);

    picture_->loadResource(QStringLiteral(":/backgrounds/battle.vci"));
    picture_->setGeometry(0, 0, kWidth, kBoxTop);

    box_->setGeometry(0, kBoxTop, kWidth, kHeight - kBoxTop);
    box_->setTextWidth(15);
    box_->setTextHeight(15);
    box_->setHorizontalSpace(5);
    box_->setVerticalSpace(5);
    connect(box_, &SerifBox::clicked, box_, &SerifBox::NextPage);
}

void BattleWindow::open() {
    placeOver(this, mainWindow_);
    show();
    raise();
    // Typing paints straight away: the window must be on screen first.
    waitUntilExposed(this);
}

void BattleWindow::say(const QString& text) {
    // Each call replaces the box's lines with the single text.
    box_->setLines({text});
    box_->Play(false);
}

void BattleWindow::finish() {
    box_->ClearText();
    box_->Stop();
    hide();
}

void BattleWindow::mousePressEvent(QMouseEvent* event) {
    // Only the left button turns the page; the event still reaches the base class.
    if (event->button() == Qt::LeftButton) box_->NextPage();
    QWidget::mousePressEvent(event);
}

void BattleWindow::reset() {
    setWindowTitle(QStringLiteral("戦闘"));
    // Only the caption and the text are reset; the picture stays loaded.
    box_->ClearText();
}

}  // namespace velmora::ui

/*
 * A fixed-size modal message dialog with a picture background, a white word-wrapped label and two
 * flat buttons. showOk hides the right button and leaves one button at x 80; ask shows both
 * buttons with the caller's captions and returns which one was pressed; confirm uses a stock
 * QMessageBox instead. showOk and ask both go through runModal, which sets the text and title,
 * recolours the buttons from the background picture and blocks in exec. The button handlers write
 * answer_ before closing, and ask reads it after exec returns. showEvent centres the dialog over
 * the main window each time it appears.
 */
#include "ui/message_window.h"

#include "ui/button_captions.h"
#include "ui/compressed_image.h"
#include "ui/flat_button.h"
#include "ui/fonts.h"
#include "ui/window_placement.h"

#include <QLabel>
#include <QShowEvent>
#include <QMessageBox>

namespace velmora::ui {
namespace {

const QSize kButtonSize{75, 25};
constexpr int kButtonTop = 48;
constexpr int kOkLeft = 80;
constexpr int kAskLeft = 16;
constexpr int kRightLeft = 208;

}  // namespace

// Samples one pixel 10 pixels in from the right edge of the picture's top row. A null picture, or
// one narrower than 10 pixels, fails the valid() check, and the buttons keep their colour.
// NumberWindow uses this too.
void takeButtonFaceFromBackground(const CompressedImageWidget& background,
                                  std::initializer_list<FlatButton*> buttons) {
    const QImage& picture = background.picture();
    const QPoint probe(picture.width() - 10, 0);
    if (!picture.valid(probe)) return;
    const QColor face = picture.pixelColor(probe);
    for (FlatButton* button : buttons) button->setFaceColour(face);
}

MessageWindow::MessageWindow(QWidget* mainWindow)
    : QDialog(mainWindow,
              Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowCloseButtonHint),
      main_(mainWindow),
      background_(new CompressedImageWidget(this)),
      label_(new QLabel(this)),
      left_(new FlatButton(decideCaption(), this)),
      right_(new FlatButton(cancelCaption(), this)) {
    setModal(true);
    setFont(uiFont(kPGothic, 9));
    setFixedSize(clientSizeFor(300, 115));
    background_->loadResource(QStringLiteral(":/backgrounds/message.vci"));
    background_->move(0, 0);
    // The strip the picture leaves uncovered continues its shadowed edge.
    if (const QImage& picture = background_->picture(); !picture.isNull()) {
        QPalette shade = palette();
        shade.setColor(QPalette::Window, picture.pixelColor(picture.width() - 1, picture.height() - 1));
        setPalette(shade);
        setAutoFillBackground(true);
    }

    label_->move(8, 8);
    // Width minus 16 gives the label the same 8-pixel margin on the right as the move(8, 8) gives
    // on the left.
    label_->setFixedWidth(width() - 16);
    // The label starts at y 8 and is at most 38 tall, so it ends at y 46, just above the buttons
    // at y 48.
    label_->setMaximumHeight(kButtonTop - 10);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Translucent, so the background picture shows through behind the white text.
    label_->setAttribute(Qt::WA_TranslucentBackground);
    QPalette ink = label_->palette();
    ink.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(ink);

    left_->resize(kButtonSize);
    right_->resize(kButtonSize);
    right_->move(kRightLeft, kButtonTop);
    connect(left_, &QPushButton::clicked, this, [this] {
        // answer_ is set before accept() so that ask, which returns after exec, sees which button
        // closed the dialog.
        answer_ = true;
        accept();
    });
    connect(right_, &QPushButton::clicked, this, [this] {
        answer_ = false;
        reject();
    });
}

void MessageWindow::runModal(const QString& caption, const QString& text) {
    label_->setText(text);
    // adjustSize recomputes the height for the new text, and the full width is then set again so
    // the wrap width stays the same.
    label_->adjustSize();
    label_->setFixedWidth(width() - 16);
    setWindowTitle(caption);
    // Done on every run, so the buttons always match the current background picture.
    takeButtonFaceFromBackground(*background_, {left_, right_});
    left_->setFocus();
    exec();
}

void MessageWindow::showOk(const QString& caption, const QString& text) {
    left_->move(kOkLeft, kButtonTop);
    right_->hide();
    // The button is disabled as well as hidden; ask shows it and enables it again.
    right_->setEnabled(false);
    runModal(caption, text);
}

bool MessageWindow::ask(const QString& caption, const QString& text, const QString& left,
                        const QString& right) {
    left_->move(kAskLeft, kButtonTop);
    right_->show();
    right_->setEnabled(true);
    left_->setText(shownCaption(left));
    right_->setText(shownCaption(right));
    // Closed from the frame: neither button was pressed; answer no.
    answer_ = false;
    runModal(caption, text);
    // The default captions come back after each question, so a later showOk shows the usual
    // caption on its one button.
    left_->setText(decideCaption());
    right_->setText(cancelCaption());
    return answer_;
}

bool MessageWindow::confirm(const QString& caption, const QString& text) {
    // This box is a separate stack object parented to main_, so it does not go through runModal.
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    main_);
    // Above the orders palette, which stays on top, as every question does.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setFont(uiFont(kPGothic, 9));
    box.button(QMessageBox::Ok)->setText(decideCaption());
    box.button(QMessageBox::Cancel)->setText(cancelCaption());
    box.setDefaultButton(QMessageBox::Ok);
    box.adjustSize();
    centreOver(&box, main_);
    // Only the OK button gives true; Cancel, Esc or the close box all give false.
    return box.exec() == QMessageBox::Ok;
}

void MessageWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring runs after the base showEvent, on every show, so the dialog's size is known by
    // then.
    centreOver(this, main_);
}

}  // namespace velmora::ui

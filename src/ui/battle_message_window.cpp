/*
 * Shows combat reports one at a time in an always-on-top window. Each report is revealed by a
 * timer, and the caller is blocked in a local event loop until a click, a key, a close or a pace
 * hold ends the wait. Fast-forward and exchange skipping let reports pass without that wait, and
 * every report is still kept in the history. The chosen pace is stored in QSettings and read back
 * when the window is built.
 */
#include "ui/battle_message_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSettings>

#include "ui/flat_button.h"
#include "ui/fonts.h"
#include "ui/window_placement.h"

namespace velmora::ui {
namespace {

const QSize kBoxSize{769, 105};
const QPoint kDesignedPosition{158, 703};
const QRect kFastForwardButton{680, 110, 90, 26};
const char* const kPaceKey = "battleReportPace";

struct PaceChoice {
    ReportPace pace;
    const char* label;
};
constexpr PaceChoice kPaceChoices[] = {
    {ReportPace::kStandard, "標準"},
    {ReportPace::kFast, "速い"},
    {ReportPace::kInstant, "即時"},
};

QSettings Settings() {
    return QSettings(QStringLiteral("Velmora"), QStringLiteral("Velmora"));
}

// An unknown or missing stored number falls back to the standard pace; the default 0 is kStandard,
// the enum's first member.
ReportPace StoredPace() {
    const int stored = Settings().value(QLatin1String(kPaceKey), 0).toInt();
    for (const PaceChoice& choice : kPaceChoices) {
        if (static_cast<int>(choice.pace) == stored) return choice.pace;
    }
    return ReportPace::kStandard;
}

}  // namespace

BattleMessageWindow::BattleMessageWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      fastForwardButton_(new FlatButton(QStringLiteral("早送り"), this)) {
    pace_ = StoredPace();
    setWindowTitle(QStringLiteral("状況報告"));
    setFixedSize(clientSizeFor(783, 142));
    setFont(uiFont(kPMincho, 12));
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setInterval(kRevealMs);
    connect(&timer_, &QTimer::timeout, this, &BattleMessageWindow::reveal);
    hold_.setSingleShot(true);
    hold_.setInterval(kFastHoldMs);
    connect(&hold_, &QTimer::timeout, this, &BattleMessageWindow::endWait);
    setFocusPolicy(Qt::StrongFocus);
    fastForwardButton_->setGeometry(kFastForwardButton);
    fastForwardButton_->setFocusPolicy(Qt::NoFocus);
    fastForwardButton_->setToolTip(
        QStringLiteral("このターンの残りの報告をクリックなしで流します"
                       "（Esc か右クリックはこの戦闘の結果まで）"));
    connect(fastForwardButton_, &QPushButton::clicked, this, &BattleMessageWindow::fastForward);
}

QString BattleMessageWindow::revealedPart(const QString& message, int count) {
    qsizetype end = 0;
    // Counts characters, not UTF-16 units: a surrogate pair advances end by 2, so for a letter, an
    // emoji and a letter with count 2, end becomes 3.
    for (int shown = 0; shown < count && end < message.size(); ++shown) {
        const bool pair = message[end].isHighSurrogate() && end + 1 < message.size() &&
                          message[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return message.left(end);
}

QRect BattleMessageWindow::boxRect() const {
    return QRect(QPoint(0, 0), kBoxSize);
}

void BattleMessageWindow::show(const QString& text) {
    history_.append(text);
    message_ = text + QStringLiteral(" Clic Here");
    // Fast-forwarded and skipped reports pass at once; the history keeps them.
    if (fastForward_ || skipExchange_ || pace_ == ReportPace::kInstant) return;
    present(false);
}

void BattleMessageWindow::showSummary(const QString& text) {
    skipExchange_ = false;
    history_.append(text);
    message_ = text + QStringLiteral(" Clic Here");
    if (fastForward_) return;
    present(true);
}

void BattleMessageWindow::present(bool summary) {
    hold_.stop();
    shown_.clear();
    revealCount_ = 0;
    waiting_ = true;
    // Only fast-paced ordinary lines end by themselves; a summary always waits for the click.
    holdAfterReveal_ = pace_ == ReportPace::kFast && !summary;
    placeOnScreen(this, fromMainWindow(this, kDesignedPosition));
    QWidget::show();
    raise();
    activateWindow();
    if (pace_ == ReportPace::kInstant) {
        revealCount_ = static_cast<int>(message_.size());
        shown_ = message_;
        update(boxRect());
    } else {
        timer_.setInterval(pace_ == ReportPace::kStandard ? kRevealMs : kFastRevealMs);
        timer_.start();
    }

    // The window may be deleted while the loop runs; the guard keeps the code from touching its
    // members afterwards.
    QPointer<BattleMessageWindow> self(this);
    QEventLoop loop;
    QEventLoop* outer = loop_;
    loop_ = &loop;
    // The loop runs only while the wait is still open.
    if (waiting_) loop.exec();
    if (!self) return;
    loop_ = outer;
    // A report shown from inside another report's wait: the one click
    // answers both.
    if (outer != nullptr) {
        outer->quit();
        return;
    }
    timer_.stop();
    hold_.stop();
    hide();
}

void BattleMessageWindow::reveal() {
    // The count is read before it grows, so the first tick shows nothing, and the tick that shows
    // the whole line also starts the hold.
    shown_ = revealedPart(message_, revealCount_);
    update(boxRect());
    if (revealCount_ < message_.size()) {
        ++revealCount_;
    } else if (holdAfterReveal_ && !hold_.isActive()) {
        holdAfterReveal_ = false;
        hold_.start();
    }
}

void BattleMessageWindow::skipExchange() {
    // Stays set so the following show() calls pass at once, until showSummary or endFastForward
    // clears it.
    skipExchange_ = true;
    shown_ = message_;
    update(boxRect());
    endWait();
}

void BattleMessageWindow::setPace(ReportPace pace) {
    pace_ = pace;
    Settings().setValue(QLatin1String(kPaceKey), static_cast<int>(pace));
}

QMenu* BattleMessageWindow::createPaceMenu(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("戦闘報告の速さ"), parent);
    auto* group = new QActionGroup(menu);
    for (const PaceChoice& choice : kPaceChoices) {
        QAction* item = menu->addAction(QString::fromUtf8(choice.label));
        item->setCheckable(true);
        item->setChecked(choice.pace == pace_);
        group->addAction(item);
        const ReportPace pace = choice.pace;
        // The pace is captured by value; the action group makes the three items a choice of one.
        connect(item, &QAction::triggered, this, [this, pace] { setPace(pace); });
    }
    return menu;
}

void BattleMessageWindow::fastForward() {
    fastForward_ = true;
    shown_ = message_;
    update(boxRect());
    endWait();
}

void BattleMessageWindow::endFastForward() {
    // A skip outlives no turn end, summary or not.
    skipExchange_ = false;
    if (!fastForward_) return;
    fastForward_ = false;
    // Inside a wait, the window is left for present() to hide when its loop returns.
    if (loop_ == nullptr) hide();
}

void BattleMessageWindow::endWait() {
    // waiting_ is cleared as well as the loop quit, so present() enters no loop once the wait has
    // ended.
    waiting_ = false;
    if (loop_ != nullptr) loop_->quit();
}

void BattleMessageWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The window paints itself opaque, so the whole area is filled before the text is drawn.
    painter.fillRect(rect(), Qt::black);
    painter.setFont(font());
    painter.setPen(Qt::white);
    painter.drawText(boxRect(), Qt::AlignLeft | Qt::AlignTop, shown_);
}

void BattleMessageWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        skipExchange();
        return;
    }
    // Only the report box ends the wait; the fast-forward button lies below it.
    if (boxRect().contains(event->position().toPoint())) endWait();
    QWidget::mousePressEvent(event);
}

void BattleMessageWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            endWait();
            return;
        case Qt::Key_Escape:
            skipExchange();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void BattleMessageWindow::closeEvent(QCloseEvent* event) {
    // Closing from the frame counts as the click; otherwise the wait could
    // never end.
    endWait();
    QWidget::closeEvent(event);
}

}  // namespace velmora::ui
